#pragma once
// The DOS file numbers the system itself uses. Each command opens and
// closes its files within its step; a program's own channel is the number
// of its slot.
namespace kemt::file_number {

constexpr int PROGRAM = 1;     // loading a program, the start-up font, the picture template
constexpr int PICTURE_OUTPUT = 2;  // the picture "SAVEBITMAP" writes
constexpr int WORK = 21;       // the file and picture commands, and the scratch file temp.tmp
constexpr int WAVE = 22;       // the wave file that is playing
constexpr int FONT = 26;       // the font "LOADFONT" reads
constexpr int CLIP = 27;       // the clip file

}  // namespace kemt::file_number
