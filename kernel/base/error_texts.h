/*
 * Holds the fixed half of the fatal message as constants with static storage. ErrorContext keeps
 * only the address of the one it is given, which stays valid because these live as long as the
 * program. Its text() then joins the fixed half and any appended text directly, so spacing between
 * them has to be part of the constant.
 */
#pragma once
// The texts of errorContext. Each names the operation that is about to run;
// the fatal error screen shows the one in force when a run-time error strikes.
#include <string_view>

namespace kemt::error_text {

constexpr std::string_view NO_MEMORY =
    "00:01 Not enouth memory. KEMT requires ca. 300 KBytes of conventional memory!";
constexpr std::string_view NO_FONT =
    "00:02 Fontfile not found. Start KEMT directly from your KEMT-directory!";
constexpr std::string_view HARDWARE =
    "00:03 Unknown hardware error during the hardware detection!";
constexpr std::string_view MOUSE = "00:04 Mouse error during mouse initializing interrupt!";
constexpr std::string_view INITSCREEN = "00:05 INITSCREEN: screenmode is not supported!";
constexpr std::string_view INITPAL =
    "00:06 INITPAL: screenmode is not supported (only 12+13) or bad parameter (only 0-63). ";
// The blank at the end separates the appended text: with "A.PIC" the screen reads "end of file:
// A.PIC".
constexpr std::string_view BITMAP = "00:07 BITMAP: file not found or end of file: ";
constexpr std::string_view BITMAPTR = "00:08 BITMAPTR: file not found or end of file: ";
constexpr std::string_view KEXEXEC =
    "00:09 KEXEXEC: KEMT-executable-program-file was not found: ";
constexpr std::string_view FILEOUT = "00:10 FILEOUT: bad filename: ";
constexpr std::string_view FILEAPP = "00:11 FILEAPP: bad filename: ";
constexpr std::string_view FILEINP = "00:12 FILEINP: bad filename or file not found: ";
constexpr std::string_view LOADFONT = "00:13 LOADFONT: file not found or incorrect file: ";
constexpr std::string_view END_OF_PROGRAM = "00:14 END OF FILE: CLOSE NOT FOUND ";
constexpr std::string_view REPAIR = "00:15 REPAIR: END OF FILE: REPAIR NOT FOUND ";
constexpr std::string_view IN_COMMAND =
    "00:16 NOT ENOUTH MEM: Error during checking unknown command: command to long?:   ";
// With no blank at the end, anything appended to this text would run straight on from "table".
constexpr std::string_view NO_SUCH_ID =
    "00:17 ID DOES NOT EXIST: Enter a correct ID number from the table";

}  // namespace kemt::error_text
