#pragma once
// Which platform's advert identifiers a build uses: the iOS ones on iOS, the Android ones everywhere
// else (the desktop's local advert service answers to those too).
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace kemet {

#if defined(TARGET_OS_IOS) && TARGET_OS_IOS
inline constexpr bool kAdsOnIOS = true;
#else
inline constexpr bool kAdsOnIOS = false;
#endif

}  // namespace kemet
