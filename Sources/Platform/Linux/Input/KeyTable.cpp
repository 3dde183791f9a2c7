#include "Platform/Linux/Input/KeyTable.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <iterator>

namespace qel {
namespace {

constexpr unsigned evdevOffset = 8;

struct Key {
  KeyCode code;
  unsigned evdev;
};

// clang-format off
constexpr Key keys[] = {
    {53, KEY_ESC},
    {122, KEY_F1}, {120, KEY_F2}, {99, KEY_F3}, {118, KEY_F4}, {96, KEY_F5}, {97, KEY_F6},
    {98, KEY_F7}, {100, KEY_F8}, {101, KEY_F9}, {109, KEY_F10}, {103, KEY_F11}, {111, KEY_F12},
    // A PC keyboard has these three where the codes have F13 to F15. The first entry of a code is the one posted.
    {105, KEY_SYSRQ}, {107, KEY_SCROLLLOCK}, {113, KEY_PAUSE},
    {105, KEY_F13}, {107, KEY_F14}, {113, KEY_F15},
    {106, KEY_F16}, {64, KEY_F17}, {79, KEY_F18}, {80, KEY_F19}, {90, KEY_F20},

    {50, KEY_GRAVE}, {18, KEY_1}, {19, KEY_2}, {20, KEY_3}, {21, KEY_4}, {23, KEY_5}, {22, KEY_6}, {26, KEY_7},
    {28, KEY_8}, {25, KEY_9}, {29, KEY_0}, {27, KEY_MINUS}, {24, KEY_EQUAL}, {51, KEY_BACKSPACE},

    {48, KEY_TAB}, {12, KEY_Q}, {13, KEY_W}, {14, KEY_E}, {15, KEY_R}, {17, KEY_T}, {16, KEY_Y}, {32, KEY_U},
    {34, KEY_I}, {31, KEY_O}, {35, KEY_P}, {33, KEY_LEFTBRACE}, {30, KEY_RIGHTBRACE}, {42, KEY_BACKSLASH},

    {57, KEY_CAPSLOCK}, {0, KEY_A}, {1, KEY_S}, {2, KEY_D}, {3, KEY_F}, {5, KEY_G}, {4, KEY_H}, {38, KEY_J},
    {40, KEY_K}, {37, KEY_L}, {41, KEY_SEMICOLON}, {39, KEY_APOSTROPHE}, {36, KEY_ENTER},

    {56, KEY_LEFTSHIFT}, {10, KEY_102ND}, {6, KEY_Z}, {7, KEY_X}, {8, KEY_C}, {9, KEY_V}, {11, KEY_B},
    {45, KEY_N}, {46, KEY_M}, {43, KEY_COMMA}, {47, KEY_DOT}, {44, KEY_SLASH}, {60, KEY_RIGHTSHIFT},

    {59, KEY_LEFTCTRL}, {55, KEY_LEFTMETA}, {58, KEY_LEFTALT}, {49, KEY_SPACE},
    {61, KEY_RIGHTALT}, {54, KEY_RIGHTMETA}, {110, KEY_COMPOSE}, {62, KEY_RIGHTCTRL},

    {114, KEY_INSERT}, {115, KEY_HOME}, {116, KEY_PAGEUP}, {117, KEY_DELETE}, {119, KEY_END}, {121, KEY_PAGEDOWN},
    {123, KEY_LEFT}, {124, KEY_RIGHT}, {125, KEY_DOWN}, {126, KEY_UP},

    {71, KEY_NUMLOCK}, {81, KEY_KPEQUAL}, {75, KEY_KPSLASH}, {67, KEY_KPASTERISK}, {78, KEY_KPMINUS},
    {69, KEY_KPPLUS}, {76, KEY_KPENTER}, {65, KEY_KPDOT}, {82, KEY_KP0}, {83, KEY_KP1}, {84, KEY_KP2},
    {85, KEY_KP3}, {86, KEY_KP4}, {87, KEY_KP5}, {88, KEY_KP6}, {89, KEY_KP7}, {91, KEY_KP8}, {92, KEY_KP9},

    {72, KEY_VOLUMEUP}, {73, KEY_VOLUMEDOWN}, {74, KEY_MUTE},
    {93, KEY_YEN}, {94, KEY_RO}, {95, KEY_KPJPCOMMA}, {102, KEY_HANJA}, {104, KEY_HANGEUL},
};
// clang-format on

}  // namespace

std::optional<unsigned> toXKey(KeyCode key) {
  const Key* found = std::ranges::find(keys, key, &Key::code);
  return found == std::end(keys) ? std::nullopt : std::optional(found->evdev + evdevOffset);
}

std::optional<KeyCode> fromXKey(unsigned xKey) {
  const Key* found = std::ranges::find(keys, xKey - evdevOffset, &Key::evdev);
  return found == std::end(keys) ? std::nullopt : std::optional(found->code);
}

bool dependsOnNumLock(KeyCode key) {
  constexpr KeyCode keypad[] = {65, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
  return std::ranges::count(keypad, key) > 0;
}

}  // namespace qel
