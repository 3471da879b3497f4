// Per-frame work: CTask and the priority-ordered CTaskList that runs it.
//
// A frame is BeginFrame, RunPass(0) (update), RunPass(1) (draw), EndFrame. Tasks are never
// taken out directly: a task ends by setting its kill flag, and the sweep after the pass in
// which that happened unlinks it. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTask {
  public:
    // A pass handler: an operation of the task's own class.
    using Handler = int (CTask::*)();
    static constexpr int kPassCount = 16;

    CTask();
    virtual ~CTask();
    CTask(const CTask&) = delete;
    CTask& operator=(const CTask&) = delete;

    // Calls the handler of `pass` unless the task is killed (answers the kill flag) or
    // paused (answers the pause flag).
    virtual int Run(int pass);

    void SetName(std::string_view name) { name_ = name; }
    std::string GetName() const { return name_; }

    // Puts `task` directly behind this one.
    void InsertAfter(CTask* task);

    // Installs an operation of a class derived from CTask as the handler of `pass`.
    template <class T>
    void SetHandler(int pass, int (T::*handler)()) {
        handlers_[pass] = static_cast<Handler>(handler);
    }

    int GetPause() const { return pause_; }
    void SetPause(int pause) { pause_ = pause; }
    int GetKill() const { return kill_; }
    void SetKill(int kill) { kill_ = kill; }
    int GetOwned() const { return owned_; }
    void SetOwned(int owned) { owned_ = owned; }
    uint32_t GetPriority() const { return priority_; }
    CTask* GetNext() const { return next_; }
    CTask* GetPrev() const { return prev_; }

  private:
    friend class CTaskList;
    int DoNothing() { return 0; }

    int pause_ = 0;
    int kill_ = 0;
    int owned_ = 0;
    std::string name_ = "DefaultName";
    Handler handlers_[kPassCount];
    uint32_t priority_ = 0;
    CTask* next_ = nullptr;
    CTask* prev_ = nullptr;
};

class CTaskList {
  public:
    static constexpr uint32_t kTailPriority = 0xFFFFFFFF;

    // Results of Add.
    static constexpr int kAdded = 0;
    static constexpr int kBadPriority = 1;
    static constexpr int kAlreadyLinked = 2;
    // Results of Remove.
    static constexpr int kRemoved = 0;
    static constexpr int kIsHead = 1;
    static constexpr int kNotLinked = 2;
    static constexpr int kRemovedOwned = 3;

    CTaskList();
    virtual ~CTaskList();
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // Links `task` behind every task of lower priority, so among equal priorities the task
    // added last runs first. Priorities 0 and 0xFFFFFFFF are refused (kBadPriority), a linked
    // task is refused unchanged (kAlreadyLinked). Linking clears the kill and pause flags, so
    // a task ended earlier runs again.
    int Add(CTask* task, uint32_t priority);
    // 1 when `task` is reached from the head (the sentinels count), else 0.
    int Contains(const CTask* task) const;
    // Unlinks `task` and clears its links; an owned task goes to the garbage.
    int Remove(CTask* task);

    // Runs one pass over every task in order, then sweeps.
    void RunPass(int pass);
    // Unlinks every killed task, clearing its kill and pause flags.
    void Sweep();
    void BeginFrame() {}
    // Deletes the garbage unless the last pass put an owned task into it.
    void EndFrame();
    void DeleteGarbage();
    // Unlinks every task (killed flags cleared, pause flags kept) and deletes the garbage.
    void RemoveAll();

    const CTask* GetHead() const { return &head_; }
    const CTask* GetTail() const { return &tail_; }
    size_t GetGarbageCount() const { return garbage_.size(); }

  private:
    CTask head_;
    CTask tail_;
    std::vector<CTask*> garbage_;
    int deletion_held_ = 0;
};
