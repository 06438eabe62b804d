// KeyCode values the program tests, as the PC keyboard service gives them.
#pragma once

#include "ui/screen.h"

constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyF1 = 0x3B00;
constexpr KeyCode kKeyF10 = 0x4400;
constexpr KeyCode kKeyHome = 0x4700;
constexpr KeyCode kKeyUp = 0x4800;
constexpr KeyCode kKeyPgUp = 0x4900;
constexpr KeyCode kKeyLeft = 0x4B00;
constexpr KeyCode kKeyRight = 0x4D00;
constexpr KeyCode kKeyEnd = 0x4F00;
constexpr KeyCode kKeyDown = 0x5000;
constexpr KeyCode kKeyPgDn = 0x5100;
constexpr KeyCode kKeyIns = 0x5200;
constexpr KeyCode kKeyDel = 0x5300;
// A typed character that code page 437 lacks. No PC key gives this code; the line
// editor rings the bell for it.
constexpr KeyCode kKeyOutsideCodePage = 0xFF00;
