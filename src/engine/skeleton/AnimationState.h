#pragma once
// Plays animations on tracks: each track has a current entry (and possibly
// queued ones); Update advances them by scaled time, Apply poses a skeleton
// with every track in order, higher tracks over lower ones.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace mk {

class Animation;
class Skeleton;
class SkeletonData;
struct EventKey;

class TrackEntry {
 public:
  const Animation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  // Multiplies the time Update adds to this entry.
  float timeScale = 1.f;
  // Seconds this entry has played, already scaled. Setting it to
  // animationEnd on a non-looping entry shows the last frame at once.
  float trackTime = 0.f;
  // Where the animation ends (its duration unless changed).
  float animationEnd = 0.f;
  // Track time to wait before this entry starts; for a queued entry, the
  // previous entry's track time at which it takes over.
  float delay = 0.f;

  // True once the track time has reached the animation end (a looping
  // entry stays true after its first loop).
  bool IsComplete() const { return trackTime >= animationEnd; }
  // The time within the animation that the track time shows.
  float AnimationTime() const;

 private:
  friend class AnimationState;
  std::unique_ptr<TrackEntry> next;
  float lastTrackTime = -1.f;  // track time at the last Apply, for events
  bool applied = false;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }

  // Replaces the track's entries with a fresh entry of that animation. The
  // returned entry belongs to the state and stays valid until it is replaced,
  // cleared or superseded by a queued entry. Properties the replaced
  // animation keyed and the new one does not go back to the setup pose at
  // the next Apply (if the replaced entry was ever applied). Throws
  // SkeletonError for an unknown name, a null animation, an animation of
  // another data set or a negative track.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);

  // Queues an animation after the track's last entry, starting when that
  // entry's track time reaches `delay`; a delay <= 0 is counted from the end
  // of that entry (the end of its current loop when looping). On an empty
  // track it is the same as SetAnimation with that delay.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);

  // Null when the track is empty.
  TrackEntry* GetCurrent(int track) const;
  // Empties the track; the skeleton keeps its current pose.
  void ClearTrack(int track);
  void ClearTracks();

  // Advances every track by delta x timeScale x the entry's own timeScale.
  void Update(float delta);
  // Poses the skeleton from every track, lowest first, then reports the
  // events passed since the previous Apply to onEvent (which may change the
  // tracks: it is called after the posing is done).
  void Apply(Skeleton& skeleton);

  float timeScale = 1.f;
  std::function<void(int track, const EventKey& event)> onEvent;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<const Animation*> pendingReset;
  };

  const Animation* Resolve(std::string_view name) const;
  void Check(int track, const Animation* animation) const;
  Track& TrackAt(int track);
  std::unique_ptr<TrackEntry> NewEntry(int track, const Animation* animation, bool loop) const;
  void Replace(Track& track, std::unique_ptr<TrackEntry> entry);
  void CollectEvents(const TrackEntry& entry);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<std::pair<int, const EventKey*>> fired_;
};

}  // namespace mk
