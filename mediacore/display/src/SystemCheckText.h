// The texts of the system check's message boxes: the built-in German texts
// and their replacement from a "SystemCheck" block, formatted with the
// check's arguments.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/ParseBlocks.h>

// The built-in texts of the machine checks and of the registry key; the
// installation paths' own texts sit with their table (SystemCheck.cpp).
inline constexpr char kDxVersionText[] =
    "Die Applikation ben\xF6tigt zur Ausf\xFChrung DirectX Version %d.%d.\r\n\r\n"
    "Auf Ihrem System ist zur Zeit DirectX in der Version %d.%d installiert.\r\n"
    "Bitte installieren Sie DirectX %d.%d von Ihrer Installations-CD.";
inline constexpr char kScreenSizeText[] =
    "Die Applikation ben\xF6tigt zur Ausf\xFChrung eine Bildschirmaufl\xF6sung von mindestens %dx%d Pixeln.\r\n\r\n"
    "Bitte stellen sie die Aufl\xF6sung Ihres Bildschirms entsprechend ein.";
inline constexpr char kColorDepthText[] =
    "Die Applikation ben\xF6tigt zur Ausf\xFChrung eine Farbtiefe von %d Bit.\r\n\r\n"
    "Bitte stellen sie die Farbtiefe Ihres Bildschirms entsprechend ein.";
inline constexpr char kSoundText[] =
    "Die Applikation konnte keine Soundkarte finden.\r\n\r\n"
    "Zur Ausf\xFChrung des Programms ist eine DirectX-f\xE4hige Soundkarte,\r\n"
    "die mindestens 16 Bit Audiodaten unterst\xFCtzt, notwendig.";
inline constexpr char kRegKeyText[] = "Die Applikation konnte folgenden Registry Key nicht finden.\r\n\r\n%s";
inline constexpr char kAliasText[] = "Die Datei \"ALIAS.DAT\" in folgendem Verzeichnis existiert nicht.\r\n\r\n%s";
inline constexpr char kLocalText[] = "Das folgende Verzeichnis existiert nicht.\r\n\r\n%s";

// The format for the failing check `key`: the data of the block
// `{ SystemCheck = key : ... }` when its conversions match `builtIn`'s
// (conversionsMatch, SystemCheck.h), else `builtIn`.
MString checkFormat(ParseBlocks& blocks, const char* key, const char* builtIn);

// printf into a new string. Only for a format whose conversions were
// matched against the arguments given (checkFormat).
MString formatChecked(const char* format, ...);
