#pragma once

namespace engine {

// Once its scene is loaded, a frame of the game allocates nothing on the heap: the per-frame
// work keeps its memory from frame to frame. A test counts every allocation made on the frame's
// thread while a frame runs.
//
// What cannot help handing out a new object (an ad client that makes the ad it loaded) says so,
// for one operation:
//
//   { engine::FrameAllocations::Excuse making; ad = MakeAd(); }
//
// or for the rest of the frame with ExcuseThisFrame(). A frame that carries out a scene load
// is excused as a whole.
class FrameAllocations {
public:
    class Excuse {
    public:
        Excuse() { ++excused_; }
        ~Excuse() { --excused_; }
        Excuse(const Excuse&) = delete;
        Excuse& operator=(const Excuse&) = delete;
    };
    static void ExcuseThisFrame() { frameExcused_ = true; }

    // A frame runs on this thread now.
    static bool InFrame() { return inFrame_; }
    // An allocation made now, on this thread, is the frame's own: a frame runs and nothing excuses it.
    static bool Counted() { return inFrame_ && excused_ == 0 && !frameExcused_; }

private:
    friend class Engine;
    static inline thread_local bool inFrame_ = false;
    static inline thread_local bool frameExcused_ = false;
    static inline thread_local int excused_ = 0;
};

}  // namespace engine
