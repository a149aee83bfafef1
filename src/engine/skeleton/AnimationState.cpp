/*
 * Keeps for each track a chain of entries, each owning the next, and turns elapsed time into poses
 * and events. SetAnimation and AddAnimation check the animation and build the chain, Update moves
 * the clocks and hands over along it, and Apply poses the skeleton. Replace notes in pendingReset
 * which posed animations have left a track, and the next Apply works that list off before it
 * poses. In a frame, Update comes before Apply.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonError.h"

namespace mk {

// With an end of 2 and a track time of 5, a looping entry shows 1 and a non-looping one holds at
// 2. An end of 0 gives 0, which keeps fmod from a zero divisor.
float TrackEntry::AnimationTime() const {
  if (loop) return animationEnd > 0.f ? std::fmod(std::max(trackTime, 0.f), animationEnd) : 0.f;
  return std::clamp(trackTime, 0.f, std::max(animationEnd, 0.f));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (data_ == nullptr) throw SkeletonError("an animation state needs skeleton data");
}

const Animation* AnimationState::Resolve(std::string_view name) const {
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr) throw SkeletonError(data_->file + ": no animation \"" + std::string(name) + "\"");
  return animation;
}

void AnimationState::Check(int track, const Animation* animation) const {
  if (track < 0) throw SkeletonError("track index " + std::to_string(track) + " is negative");
  if (animation == nullptr) throw SkeletonError(data_->file + ": no animation given");
  // Timelines refer to bones and slots by index, so an animation of another
  // data set would pose the wrong parts.
  const bool ours = std::any_of(data_->animations.begin(), data_->animations.end(),
                                [&](const Animation& a) { return &a == animation; });
  if (!ours) {
    throw SkeletonError(data_->file + ": animation \"" + animation->name + "\" belongs to another skeleton");
  }
}

// Growing the vector moves the Track objects, so don't keep a Track reference across a call with a
// higher index. Entries live on the heap, so pointers to them survive.
AnimationState::Track& AnimationState::TrackAt(int track) {
  if (std::size_t(track) >= tracks_.size()) tracks_.resize(std::size_t(track) + 1);
  return tracks_[std::size_t(track)];
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation* animation, bool loop) const {
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->trackIndex = track;
  entry->loop = loop;
  entry->animationEnd = animation->duration;
  return entry;
}

void AnimationState::Replace(Track& track, std::unique_ptr<TrackEntry> entry) {
  // An entry that never posed the skeleton has nothing to undo.
  if (track.current != nullptr && track.current->applied) track.pendingReset.push_back(track.current->animation);
  // This destroys the old entry together with any queue it still owns, so a queued entry must be
  // taken out beforehand.
  track.current = std::move(entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  return SetAnimation(track, Resolve(name), loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  Check(track, animation);
  Track& t = TrackAt(track);
  Replace(t, NewEntry(track, animation, loop));
  return t.current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  return AddAnimation(track, Resolve(name), loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
  Check(track, animation);
  Track& t = TrackAt(track);
  if (t.current == nullptr) {
    TrackEntry* entry = SetAnimation(track, animation, loop);
    entry->delay = std::max(delay, 0.f);
    return entry;
  }
  TrackEntry* last = t.current.get();
  while (last->next != nullptr) last = last->next.get();
  // Turns the delay into a track time of the last entry. A loop of length 2 at track time 5 ends
  // its current round at 2 x (1 + 2) = 6, so a delay of -0.5 becomes 5.5. A non-looping entry
  // already past its end counts from its present time.
  if (delay <= 0.f) {
    const float length = last->animationEnd;
    if (length <= 0.f) {
      delay += last->trackTime;
    } else if (last->loop) {
      delay += length * (1.f + std::floor(last->trackTime / length));
    } else {
      delay += std::max(length, last->trackTime);
    }
    delay = std::max(delay, 0.f);
  }
  last->next = NewEntry(track, animation, loop);
  last->next->delay = delay;
  return last->next.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || std::size_t(track) >= tracks_.size()) return nullptr;
  return tracks_[std::size_t(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || std::size_t(track) >= tracks_.size()) return;
  // Pending resets are dropped too, so the next Apply doesn't undo what this track posed.
  tracks_[std::size_t(track)] = Track{};
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (Track& track : tracks_) {
    TrackEntry* entry = track.current.get();
    if (entry == nullptr) continue;
    float step = delta * entry->timeScale;
    // The wait runs in the entry's scaled time, and the rest of the step is played: a delay of 0.3
    // and a step of 0.5 add 0.2 to the track time.
    if (entry->delay > 0.f) {
      entry->delay -= step;
      if (entry->delay > 0.f) continue;
      step = -entry->delay;
      entry->delay = 0.f;
    }
    entry->trackTime += step;
    // Hand over to queued entries whose start has come, carrying the surplus
    // time into each (converted through the two entries' time scales).
    while (entry->next != nullptr && entry->trackTime >= entry->next->delay) {
      // With time scales 2 and 0.5, a track time of 5 against a delay of 4 leaves 1, which is 0.5
      // unscaled and 0.25 in the next entry.
      const float surplus = entry->trackTime - entry->next->delay;
      const float unscaled = entry->timeScale != 0.f ? surplus / entry->timeScale : 0.f;
      std::unique_ptr<TrackEntry> next = std::move(entry->next);
      // On a current entry a delay above 0 means waiting, so without this the entry would wait a
      // second time.
      next->delay = 0.f;
      next->trackTime += unscaled * next->timeScale;
      Replace(track, std::move(next));
      entry = track.current.get();
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Resets first, so that a property the replaced animation keyed goes back
  // to the setup pose only if no track poses it now.
  for (Track& track : tracks_) {
    for (const Animation* animation : track.pendingReset) animation->ResetToSetup(skeleton);
    track.pendingReset.clear();
  }
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry* entry = tracks_[i].current.get();
    if (entry == nullptr || entry->delay > 0.f) continue;
    entry->animation->Apply(skeleton, entry->AnimationTime(), entry->loop, i == 0 ? MixBlend::Setup : MixBlend::Replace);
    // Reads the range since lastTrackTime, so it must run before that is moved up below.
    CollectEvents(*entry);
    entry->applied = true;
    entry->lastTrackTime = entry->trackTime;
  }
  if (fired_.empty()) return;
  const auto fired = std::move(fired_);
  fired_.clear();
  for (const auto& [track, event] : fired) onEvent(track, *event);
}

void AnimationState::CollectEvents(const TrackEntry& entry) {
  const auto& events = entry.animation->events;
  // Without a handler the events are dropped, not kept for later, as lastTrackTime still moves
  // past them.
  if (!onEvent || events.empty()) return;
  const float end = entry.animationEnd;
  float from = entry.lastTrackTime;
  const float to = entry.trackTime;
  if (to < from) from = -1.f;  // the track time was moved back: start over
  // The lower bound is exclusive, so an event exactly at the last Apply's time doesn't fire twice,
  // and a start of -1 lets an event at time 0 fire.
  const auto fire = [&](float after, float upTo) {
    for (const EventKey& event : events) {
      if (event.time > after && event.time <= upTo) fired_.emplace_back(entry.trackIndex, &event);
    }
  };
  // Both bounds stop at the end, so once that is passed the range is empty and the last events
  // don't repeat.
  if (!entry.loop || end <= 0.f) {
    fire(std::min(from, end), std::min(to, end));
    return;
  }
  // Looping: events in the part of the cycle passed; a step over several
  // whole cycles reports each event at most twice, not once per cycle.
  const float fromCycle = from < 0.f ? 0.f : std::floor(from / end);
  const float fromLocal = from < 0.f ? -1.f : from - fromCycle * end;
  const float toCycle = std::floor(to / end);
  const float toLocal = to - toCycle * end;
  if (toCycle == fromCycle) {
    fire(fromLocal, toLocal);
  } else {
    // With an end of 2, a step from 1.5 to 2.5 fires the events after 1.5 up to 2, then those from
    // 0 to 0.5.
    fire(fromLocal, end);
    fire(-1.f, toLocal);
  }
}

}  // namespace mk
