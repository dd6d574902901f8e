#pragma once
// A C-library locale whose decimal point is a comma, for tests that prove
// reading and printing numbers do not depend on the user's locale.
#include <string>

// The name of such a locale: an installed one, or one compiled with
// localedef into `folder` (LOCPATH then points there). Empty when neither is
// possible. The current locale is left at "C".
std::string CommaLocale(const std::string& folder);
