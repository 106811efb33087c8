#pragma once
// The icons the screens show: code points of the Material Icons font (Debian's
// fonts-material-design-icons-iconfont), written into a Text drawn in the icon face.
// The drawing side bakes exactly this list, so an icon is added here and nowhere else.

#include <array>
#include <string>

namespace rr::platform::icon {

inline constexpr char32_t kPause = 0xe034, kPlay = 0xe037, kReplay = 0xe042, kSkipNext = 0xe044,
                          kVolumeOff = 0xe04f, kVolumeUp = 0xe050, kVideoCam = 0xe04b,
                          kVideo = 0xe63a, kFlag = 0xe153, kCoin = 0xe263, kWalk = 0xe536,
                          kFlight = 0xe539, kCar = 0xe531, kParking = 0xe54f, kNavigation = 0xe55d,
                          kPlace = 0xe55f, kTruck = 0xe558, kRun = 0xe566, kApps = 0xe5c3,
                          kBack = 0xe5c4, kForward = 0xe5c8, kCheck = 0xe5ca, kLeft = 0xe5cb,
                          kRight = 0xe5cc, kClose = 0xe5cd, kRefresh = 0xe5d5, kUp = 0xe5d8,
                          kDown = 0xe5db, kPerson = 0xe7fd, kStar = 0xe838, kExit = 0xe879,
                          kHome = 0xe88a, kInfo = 0xe88e, kLock = 0xe897, kLockOpen = 0xe898,
                          kCart = 0xe8cc, kCasino = 0xeb40, kTrophy = 0xea23, kDiamond = 0xead5,
                          kJump = 0xeacf, kPrivacy = 0xf0dc, kNorth = 0xf1e0,
                          kSwitchCamera = 0xefeb, kEmergency = 0xe1eb, kPets = 0xe91d,
                          kTimer = 0xe425;

inline constexpr std::array kAll = {
    kPause,   kPlay,    kReplay,       kSkipNext,  kVolumeOff, kVolumeUp, kVideoCam,   kVideo,
    kFlag,    kCoin,    kWalk,         kFlight,    kCar,       kParking,  kNavigation, kPlace,
    kTruck,   kRun,     kApps,         kBack,      kForward,   kCheck,    kLeft,       kRight,
    kClose,   kRefresh, kUp,           kDown,      kPerson,    kStar,     kExit,       kHome,
    kInfo,    kLock,    kLockOpen,     kCart,      kCasino,    kTrophy,   kDiamond,    kJump,
    kPrivacy, kNorth,   kSwitchCamera, kEmergency, kPets,      kTimer,
};

// The icon as UTF-8, for a Text.
std::string utf8(char32_t code);

}  // namespace rr::platform::icon
