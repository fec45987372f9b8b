#pragma once

// The string-table texts of the comparison and the backups window (the program's own texts,
// 31601 and up).

namespace vyn::compare_text {

// Menu items of the editor's Tools menu.
inline constexpr int kMenuCompareFile = 31601;  // "Vergleichen mit &Datei..."
inline constexpr int kMenuCompareUnit = 31602;  // "Vergleichen mit &VYN IP/GSM"
inline constexpr int kMenuBackups = 31603;      // "Sic&herungskopien..."

// The comparison dialog.
inline constexpr int kCompareCaption = 31604;   // "Vergleich mit %s"
inline constexpr int kColumnPage = 31605;       // "Seite"
inline constexpr int kColumnField = 31606;      // "Feld"
inline constexpr int kColumnAddress = 31607;    // "Adresse"
inline constexpr int kEditorSide = 31608;       // "Editor": the side of the editor's pages
inline constexpr int kCopy = 31609;             // "&Kopieren"
inline constexpr int kPrint = 31610;            // "&Drucken..."
inline constexpr int kClose = 11353;            // "&Schließen"
inline constexpr int kDifferenceCount = 31611;  // "%s Unterschiede"
inline constexpr int kOneDifference = 31612;    // "1 Unterschied"
inline constexpr int kUnitSide = 13909;         // "aus VYN IP/GSM ausgelesen"

// Values and captions of the rows.
inline constexpr int kOn = 31613;            // "ein"
inline constexpr int kOff = 31614;           // "aus"
inline constexpr int kNoChoice = 31615;      // "%s (keine Auswahl)": a byte no item or button has
inline constexpr int kUnnamedBytes = 31616;  // "Bytes ohne Namen"
inline constexpr int kNumberPool = 31617;    // "Nummernspeicher"
inline constexpr int kPoolUnused = 31618;    // "Nummernspeicher, ungenutzt"
inline constexpr int kBytesOf = 31619;       // "%s (Bytes)": a field shown alike, bytes differing

// Messages.
inline constexpr int kNoDifferences = 31620;  // information: "Keine Unterschiede ..."
inline constexpr int kHiddenAtLevel = 31621;  // information: "... auf dieser Stufe ausgeblendet."
inline constexpr int kNotOnAnyPage = 31622;   // information: no page shows these bytes

// The backups window.
inline constexpr int kBackupsCaption = 31630;  // "Sicherungskopien"
inline constexpr int kColumnDate = 31631;      // "Datum"
inline constexpr int kColumnTime = 31632;      // "Zeit"
inline constexpr int kColumnSerial = 13268;    // "Seriennummer"
inline constexpr int kColumnKind = 31633;      // "Art"
inline constexpr int kKindRead = 31634;        // "gelesen"
inline constexpr int kKindWritten = 31635;     // "geschrieben"
inline constexpr int kKindSent = 31636;        // "gesendet"
inline constexpr int kOnlySerial = 31637;      // "Nur Seriennummer %s"
inline constexpr int kOpen = 31638;            // "Ö&ffnen"
inline constexpr int kCompare = 31639;         // "&Vergleichen"
inline constexpr int kNoBackups = 31640;       // "Keine Sicherungskopien vorhanden"

}  // namespace vyn::compare_text
