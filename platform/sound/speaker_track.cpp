#include "platform/sound/speaker_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sound/audio_frames.h"

namespace kemt {

namespace {

constexpr double DRAWN_RATE_HZ = double(AUDIO_RATE_HZ) * SpeakerTrack::OVERSAMPLING;
// How far one drawn sample reaches into the converter's output, in drawn samples.
constexpr int REACH_DRAWN = Resampler::REACH_SAMPLES * SpeakerTrack::OVERSAMPLING;
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max() / 8;

// Machine time as a position in drawn samples, exact for whole microseconds.
double positionOfMicros(std::int64_t micros) {
  constexpr std::int64_t PER_MICRO_NUMERATOR = 1764;  // 176400 / 1e6 = 1764 / 10000
  constexpr std::int64_t PER_MICRO_DENOMINATOR = 10000;
  const std::int64_t scaled = micros * PER_MICRO_NUMERATOR;
  return double(scaled / PER_MICRO_DENOMINATOR) + double(scaled % PER_MICRO_DENOMINATOR) / PER_MICRO_DENOMINATOR;
}

bool audible(double frequencyHz) { return frequencyHz > 0 && frequencyHz <= SpeakerTrack::HIGHEST_AUDIBLE_HZ; }

// The area under the square wave (+1 for the first half of each cycle, -1 for
// the second) from its start to `cycles` cycles in, in cycles.
double squareArea(double cycles) {
  const double phase = cycles - std::floor(cycles);
  return phase < 0.5 ? phase : 1.0 - phase;
}

}  // namespace

SpeakerTrack::SpeakerTrack() : resampler_(1.0 / OVERSAMPLING), converted_(CHUNK_FRAMES) {}

void SpeakerTrack::toneFrom(std::int64_t micros, double frequencyHz) {
  const double cycles = audible(frequencyHz) ? frequencyHz / DRAWN_RATE_HZ : 0.0;
  const ToneChange& last = changes_.empty() ? current_ : changes_.back();
  if (cycles == last.cyclesPerSample) return;
  ToneChange change{positionOfMicros(micros), cycles};
  if (!started_) {
    current_ = change;
    return;
  }
  // A report for a time already drawn sounds from the first sample not drawn.
  change.startPosition = std::max({change.startPosition, last.startPosition, generationPoint()});
  changes_.push_back(change);
}

void SpeakerTrack::start(std::int64_t frame) {
  started_ = true;
  nextFrame_ = frame;
}

// Where the next drawn sample's interval begins.
double SpeakerTrack::generationPoint() const {
  const std::int64_t next = active_ ? nextDrawn_ : nextFrame_ * OVERSAMPLING;
  return double(next) - 0.5;
}

// How many frames from the next one on are surely silent, given that the
// converter holds nothing that sounds.
std::int64_t SpeakerTrack::silentFramesAhead() const {
  if (current_.cyclesPerSample != 0) return 0;
  const auto sounding = std::find_if(changes_.begin(), changes_.end(),
                                     [](const ToneChange& change) { return change.cyclesPerSample != 0; });
  if (sounding == changes_.end()) return NEVER;
  // Frame k hears drawn samples up to 4k + reach; sample j hears the wave
  // from j - 1/2 on.
  const double lastSilentFrame = std::floor((sounding->startPosition - 0.5 - REACH_DRAWN) / OVERSAMPLING);
  return std::max<std::int64_t>(0, std::int64_t(lastSilentFrame) - nextFrame_ + 1);
}

void SpeakerTrack::dropPassedChanges() {
  const double point = generationPoint();
  while (!changes_.empty() && changes_.front().startPosition <= point) {
    current_ = changes_.front();
    changes_.pop_front();
  }
}

// Starts the converter afresh at the next frame: what it held was silence,
// so the fresh one gives the same numbers.
void SpeakerTrack::activate() {
  resampler_.restart();
  drawn_.clear();
  drawnTaken_ = 0;
  nextDrawn_ = nextFrame_ * OVERSAMPLING;
  active_ = true;
}

// Whether nothing drawn so far can sound in the frames still to come.
bool SpeakerTrack::settled() const { return lastSounding_ < nextFrame_ * OVERSAMPLING - REACH_DRAWN; }

bool SpeakerTrack::render(std::span<float> mix) {
  bool sounded = false;
  std::size_t done = 0;
  while (done < mix.size()) {
    const std::size_t left = mix.size() - done;
    if (!active_) {
      const std::int64_t silent = silentFramesAhead();
      if (silent > 0) {
        const std::size_t skipped = std::size_t(std::min<std::int64_t>(silent, std::int64_t(left)));
        nextFrame_ += std::int64_t(skipped);
        done += skipped;
        dropPassedChanges();
        continue;
      }
      activate();
    }
    const std::size_t count = std::min<std::size_t>(left, CHUNK_FRAMES);
    produce(mix.subspan(done, count));
    sounded = true;
    done += count;
    if (settled()) active_ = false;
  }
  return sounded;
}

// Converts the next mix.size() frames (at most one chunk) and adds them.
void SpeakerTrack::produce(std::span<float> mix) {
  std::size_t made = 0;
  bool stalled = false;
  while (made < mix.size()) {
    if (drawnTaken_ == drawn_.size()) draw(OVERSAMPLING * (mix.size() - made) + REACH_DRAWN);
    const auto progress = resampler_.process(std::span(drawn_).subspan(drawnTaken_),
                                             std::span(converted_).first(mix.size() - made), InputEnd::More);
    drawnTaken_ += progress.inputUsed;
    for (std::size_t i = 0; i < progress.outputMade; ++i) mix[made + i] += converted_[i];
    made += progress.outputMade;
    // A converter that takes and gives nothing has failed; the rest stays silent.
    if (progress.inputUsed == 0 && progress.outputMade == 0) {
      if (stalled) break;
      stalled = true;
    }
  }
  nextFrame_ += std::int64_t(mix.size());
}

// Draws the next `count` samples of the wave after those the converter has.
void SpeakerTrack::draw(std::size_t count) {
  drawn_.erase(drawn_.begin(), drawn_.begin() + std::ptrdiff_t(drawnTaken_));
  drawnTaken_ = 0;
  for (std::size_t i = 0; i < count; ++i) drawn_.push_back(drawnSample(nextDrawn_++));
}

// Drawn sample `index`: the wave's mean over [index - 1/2, index + 1/2),
// across any tone change inside it.
float SpeakerTrack::drawnSample(std::int64_t index) {
  const double end = double(index) + 0.5;
  double from = double(index) - 0.5;
  double area = 0;
  bool sounding = false;
  const auto addUntil = [&](double until) {
    if (current_.cyclesPerSample == 0 || until <= from) return;
    const double cycles = current_.cyclesPerSample;
    area += (squareArea((until - current_.startPosition) * cycles) -
             squareArea((from - current_.startPosition) * cycles)) / cycles;
    sounding = true;
  };
  while (!changes_.empty() && changes_.front().startPosition < end) {
    const double changeAt = changes_.front().startPosition;
    addUntil(changeAt);
    from = std::max(from, changeAt);
    current_ = changes_.front();
    changes_.pop_front();
  }
  addUntil(end);
  if (sounding) lastSounding_ = index;
  return float(AMPLITUDE * area);
}

}  // namespace kemt
