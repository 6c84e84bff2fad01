#pragma once
// ALSA, which SDL may load to reach the host's sound, writes its own lines
// on standard error when it finds no sound card. While a QuietAlsaMessages
// lives, ALSA's messages are discarded: the window says in one line of its
// own that it has no sound. Where ALSA is not installed nothing changes.
namespace kemt {

class QuietAlsaMessages {
 public:
  QuietAlsaMessages();
  // ALSA's own handler again, for the messages of a device that is open.
  ~QuietAlsaMessages();
  QuietAlsaMessages(const QuietAlsaMessages&) = delete;
  QuietAlsaMessages& operator=(const QuietAlsaMessages&) = delete;

 private:
  void* library_ = nullptr;  // ALSA's library, held open while its handler is ours
};

}  // namespace kemt
