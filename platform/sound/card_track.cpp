#include "platform/sound/card_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sound/audio_frames.h"

namespace kemt {

namespace {

// Blocks further from time 0 than this (about 3000 years) are not played.
constexpr double FARTHEST_SECONDS = 1e11;
constexpr double SAME_RATE_TOLERANCE = 1e-9;

// How many samples at the stream's own rate one sample reaches into the
// converter's output on either side.
std::size_t reachSamples(double ratio) {
  return std::size_t(std::ceil(Resampler::REACH_SAMPLES / std::min(ratio, 1.0)));
}

}  // namespace

CardTrack::CardTrack() : gains_(CHUNK_FRAMES), converted_(CHUNK_FRAMES) {}

void CardTrack::block(double startSeconds, double rateHz, std::vector<std::uint8_t> samples) {
  if (!started_ || samples.empty() || !std::isfinite(startSeconds) || std::abs(startSeconds) > FARTHEST_SECONDS ||
      !std::isfinite(rateHz) || !(rateHz > 0))
    return;
  const double ratio = AUDIO_RATE_HZ / rateHz;
  if (!Resampler::validRatio(ratio)) return;
  const double lengthSeconds = double(samples.size()) / rateHz;
  const auto append = [&](Stream& stream) {
    stream.input.reserve(stream.input.size() + samples.size());
    for (const std::uint8_t sample : samples) stream.input.push_back((float(sample) - 128.0f) * SAMPLE_STEP);
    stream.joinSeconds = startSeconds + lengthSeconds;
  };

  if (!streams_.empty()) {
    Stream& last = streams_.back();
    if (last.joinable && std::abs(rateHz - last.rateHz) <= SAME_RATE_TOLERANCE * rateHz &&
        std::abs(startSeconds - last.joinSeconds) <= JOIN_TOLERANCE_SECONDS) {
      append(last);
      return;
    }
    if (last.joinable) close(last);
  }
  // A block that starts while others still sound cuts them off.
  const std::int64_t startFrame = frameOfSeconds(startSeconds);
  for (Stream& stream : streams_)
    if (startSeconds < stream.joinSeconds - JOIN_TOLERANCE_SECONDS) fadeOut(stream, startFrame);
  dropFadedOut();
  // The stream begins with silence, so that the frames before its first
  // sample carry the start of the rise; the first sample stays in its frame.
  Stream stream(ratio);
  stream.rateHz = rateHz;
  const std::size_t lead = reachSamples(ratio);
  stream.input.assign(lead, 0.0f);
  stream.nextFrame = startFrame - std::int64_t(std::floor(double(lead) * ratio));
  // A block that has died away before the frames still to come is not kept.
  const double lastFrame = double(stream.nextFrame) + double(lead + samples.size() + lead) * ratio;
  if (lastFrame < double(nextFrame_)) return;
  append(stream);
  streams_.push_back(std::move(stream));
}

void CardTrack::halt(std::int64_t micros) {
  if (!started_) return;
  for (Stream& stream : streams_) fadeOut(stream, frameOfMicros(micros));
  dropFadedOut();
}

// The stream fades out from `frame` on (or from the next frame still to
// render) and takes no more blocks.
void CardTrack::fadeOut(Stream& stream, std::int64_t frame) {
  frame = std::max(frame, nextFrame_);
  if (!stream.fading || frame < stream.fadeFrame) stream.fadeFrame = frame;
  stream.fading = true;
  stream.joinable = false;
}

void CardTrack::dropFadedOut() {
  std::erase_if(streams_, [](const Stream& stream) {
    return stream.fading && stream.nextFrame >= stream.fadeFrame + FADE_FRAMES;
  });
}

void CardTrack::speaker(std::int64_t micros, bool on) {
  speakerOn_ = on;
  scheduleGain(micros);
}

void CardTrack::volume(std::int64_t micros, std::uint8_t value) {
  volume_ = value;
  scheduleGain(micros);
}

// The level that the latest reports give: the left nibble of the master
// volume while the DSP speaker is on, else nothing.
float CardTrack::scheduledGain() const {
  return speakerOn_ ? float(volume_ >> 4) / FULL_VOLUME_NIBBLE : 0.0f;
}

void CardTrack::scheduleGain(std::int64_t micros) {
  if (!started_) {
    gain_ = scheduledGain();
    return;
  }
  std::int64_t frame = std::max(frameOfMicros(micros), nextFrame_);
  if (!gainChanges_.empty()) frame = std::max(frame, gainChanges_.back().frame);
  if (!gainChanges_.empty() && gainChanges_.back().frame == frame)
    gainChanges_.back().gain = scheduledGain();
  else
    gainChanges_.push_back({frame, scheduledGain()});
}

void CardTrack::start(std::int64_t frame) {
  started_ = true;
  nextFrame_ = frame;
}

std::size_t CardTrack::queued() const {
  std::size_t count = gainChanges_.size();
  for (const Stream& stream : streams_) count += stream.input.size() - stream.inputTaken;
  return count;
}

// Ends a stream's input: silence long enough for the converter to ring out.
void CardTrack::close(Stream& stream) {
  stream.input.insert(stream.input.end(), reachSamples(stream.resampler.ratio()), 0.0f);
  stream.inputEnd = InputEnd::Last;
  stream.joinable = false;
}

// The stream's next output samples, as many as fit (fewer once it has ended).
// A stream that runs out of samples while more could follow ends there; a
// block that continues it must have arrived before its samples are needed.
std::size_t CardTrack::convert(Stream& stream, std::span<float> output) {
  std::size_t made = 0;
  while (made < output.size() && !stream.finished) {
    const auto input = std::span(stream.input).subspan(stream.inputTaken);
    const auto progress = stream.resampler.process(input, output.subspan(made), stream.inputEnd);
    stream.inputTaken += progress.inputUsed;
    made += progress.outputMade;
    if (stream.inputTaken == stream.input.size()) {
      stream.input.clear();
      stream.inputTaken = 0;
    }
    if (progress.inputUsed == 0 && progress.outputMade == 0) {
      if (input.empty() && stream.inputEnd == InputEnd::More)
        close(stream);
      else
        stream.finished = true;
    }
  }
  return made;
}

// Adds the stream's part of the frames from nextFrame_ on to `mix`.
void CardTrack::renderStream(Stream& stream, std::span<float> mix) {
  const std::int64_t end = nextFrame_ + std::int64_t(mix.size());
  const std::int64_t fadeEnd = stream.fading ? stream.fadeFrame + FADE_FRAMES : std::numeric_limits<std::int64_t>::max();
  while (!stream.finished && stream.nextFrame < end) {
    const std::int64_t until = std::min(end, fadeEnd);
    if (stream.nextFrame >= until) {
      stream.finished = true;
      break;
    }
    // A block that began before the frames still to come catches up unheard.
    const bool heard = stream.nextFrame >= nextFrame_;
    const std::int64_t stop = heard ? until : std::min(until, nextFrame_);
    const std::size_t wanted = std::size_t(std::min<std::int64_t>(stop - stream.nextFrame, CHUNK_FRAMES));
    const std::size_t made = convert(stream, std::span(converted_).first(wanted));
    if (heard) {
      const std::size_t offset = std::size_t(stream.nextFrame - nextFrame_);
      for (std::size_t i = 0; i < made; ++i) {
        const std::int64_t frame = stream.nextFrame + std::int64_t(i);
        float level = gains_[offset + i];
        if (frame >= fadeEnd - FADE_FRAMES) level *= float(fadeEnd - frame) / FADE_FRAMES;
        mix[offset + i] += converted_[i] * level;
      }
    }
    stream.nextFrame += std::int64_t(made);
  }
}

bool CardTrack::render(std::span<float> mix) {
  const bool sounded = !streams_.empty();
  for (std::size_t done = 0; done < mix.size(); done += CHUNK_FRAMES)
    renderChunk(mix.subspan(done, std::min(CHUNK_FRAMES, mix.size() - done)));
  return sounded;
}

void CardTrack::renderChunk(std::span<float> mix) {
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const std::int64_t frame = nextFrame_ + std::int64_t(i);
    while (!gainChanges_.empty() && gainChanges_.front().frame <= frame) {
      gain_ = gainChanges_.front().gain;
      gainChanges_.pop_front();
    }
    gains_[i] = gain_;
  }
  for (Stream& stream : streams_) renderStream(stream, mix);
  std::erase_if(streams_, [](const Stream& stream) { return stream.finished; });
  nextFrame_ += std::int64_t(mix.size());
}

}  // namespace kemt
