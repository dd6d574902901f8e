/*
 * Installs the platform object before InitInstance runs; a failed start returns 1.
 */
#include "app/Kesto.h"
#include "platform/Platform.h"
#include "platform/QtPlatform.h"

int main(int argc, char** argv)
{
    CKestoApp app(argc, argv);
    CQtPlatform platform;
    SetPlatform(&platform);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
