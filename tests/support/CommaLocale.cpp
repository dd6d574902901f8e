/*
 * Finds a C-library locale that prints a comma as the decimal point. Installed names are tried in
 * order; when none fits, a child process compiles one into the folder, LOCPATH is pointed there
 * for the rest of the process, and the result is probed like the others.
 */
#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool IsCommaLocale(const char* name)
{
    const bool comma = std::setlocale(LC_ALL, name) != nullptr &&
                       std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    // Put back on failure as well, so that a rejected name leaves no trace.
    std::setlocale(LC_ALL, "C");
    return comma;
}

// Runs localedef without a shell; true when it succeeded.
bool CompileLocale(const std::string& target)
{
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        execlp("localedef", "localedef", "-c", "-i", "de_DE", "-f", "UTF-8", target.c_str(),
               static_cast<char*>(nullptr));
        // Reached when localedef could not be started; _exit skips the exit handlers copied from
        // the parent.
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::string CommaLocale(const std::string& folder)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if (IsCommaLocale(name))
            return name;
    if (folder.empty() || !CompileLocale(folder + "/de_DE.UTF-8"))
        return std::string();
    setenv("LOCPATH", folder.c_str(), 1);
    return IsCommaLocale("de_DE.UTF-8") ? "de_DE.UTF-8" : std::string();
}
