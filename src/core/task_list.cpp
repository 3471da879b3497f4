/*
 * Keeps tasks in a doubly linked list between two sentinels, walks them in order once per pass and
 * unlinks the killed ones after the walk. Add finds the place by priority, RunPass ends in Sweep,
 * and Sweep hands each killed task to Remove. Remove only unlinks a task that is not owned; an
 * owned one goes to the garbage, which EndFrame frees once no hold is set.
 */
#include "core/task_list.h"

CTask::CTask() {
    for (Handler& handler : handlers_) {
        handler = &CTask::DoNothing;
    }
}

// A task destroyed while still linked takes itself out, so the list never walks into a task
// that is gone (a member of an object that ends before the list does, a task of a test).
CTask::~CTask() {
    // The head has no previous task and the tail no next one, so neither sentinel patches a
    // neighbour here.
    if (next_ != nullptr && prev_ != nullptr) {
        prev_->next_ = next_;
        next_->prev_ = prev_;
    }
}

int CTask::Run(int pass) {
    if (kill_ != 0) {
        return kill_;
    }
    if (pause_ != 0) {
        return pause_;
    }
    // `pass` must lie in 0 to kPassCount - 1, since it indexes the table directly.
    return (this->*handlers_[pass])();
}

void CTask::InsertAfter(CTask* task) {
    task->next_ = next_;
    if (next_ != nullptr && next_->prev_ != nullptr) {
        next_->prev_ = task;
    }
    next_ = task;
    task->prev_ = this;
}

CTaskList::CTaskList() {
    head_.SetName("HeadTask");
    tail_.SetName("TailTask");
    head_.priority_ = 0;
    tail_.priority_ = kTailPriority;
    head_.InsertAfter(&tail_);
}

// Tasks that outlive the list are left unlinked, so their own end touches nothing of it.
CTaskList::~CTaskList() {
    CTask* t = head_.next_;
    while (t != nullptr && t != &tail_) {
        CTask* next = t->next_;
        t->next_ = nullptr;
        t->prev_ = nullptr;
        t = next;
    }
    head_.next_ = nullptr;
    tail_.prev_ = nullptr;
    DeleteGarbage();
}

int CTaskList::Add(CTask* task, uint32_t priority) {
    if (priority == kTailPriority || priority == 0) {
        return kBadPriority;
    }
    if (Contains(task)) {
        return kAlreadyLinked;
    }
    CTask* behind = &head_;
    // Keeps the last task of lower priority: with 10, 20 and 30 linked, a new 20 goes behind the
    // 10. The head's 0 is below every accepted priority, so a place is always found.
    for (CTask* t = &head_; t != nullptr; t = t->next_) {
        if (t->priority_ < priority) {
            behind = t;
        }
    }
    task->priority_ = priority;
    task->kill_ = 0;
    task->pause_ = 0;
    behind->InsertAfter(task);
    return kAdded;
}

int CTaskList::Contains(const CTask* task) const {
    for (const CTask* t = &head_; t != nullptr; t = t->next_) {
        if (t == task) {
            return 1;
        }
    }
    return 0;
}

int CTaskList::Remove(CTask* task) {
    if (task->next_ == nullptr) {
        return kNotLinked;
    }
    if (task->prev_ == nullptr) {
        return kIsHead;
    }
    task->prev_->next_ = task->next_;
    task->next_->prev_ = task->prev_;
    task->next_ = nullptr;
    task->prev_ = nullptr;
    if (task->owned_ == 0) {
        return kRemoved;
    }
    task->owned_ = 0;
    garbage_.push_back(task);
    // Holds deletion until a later RunPass clears the flag, so a task swept in pass 1 outlives
    // that frame's EndFrame.
    deletion_held_ = 1;
    return kRemovedOwned;
}

void CTaskList::RunPass(int pass) {
    deletion_held_ = 0;
    // The next link is read after Run, so a handler must end its task by the kill flag: unlinking
    // it here would null the link and cut the pass short.
    for (CTask* t = &head_; t != nullptr; t = t->next_) {
        t->Run(pass);
    }
    Sweep();
}

void CTaskList::Sweep() {
    CTask* t = &head_;
    while (t != nullptr) {
        // Taken first because Remove nulls the link.
        CTask* next = t->next_;
        if (t != &head_ && t != &tail_ && t->kill_ != 0) {
            t->kill_ = 0;
            t->pause_ = 0;
            Remove(t);
        }
        t = next;
    }
}

void CTaskList::EndFrame() {
    if (deletion_held_ == 0) {
        DeleteGarbage();
    }
}

void CTaskList::DeleteGarbage() {
    std::vector<CTask*> garbage;
    // Swapped out so that a destructor which removes another owned task adds to garbage_, not to
    // the vector being walked.
    garbage.swap(garbage_);
    for (CTask* task : garbage) {
        delete task;
    }
}

void CTaskList::RemoveAll() {
    CTask* t = &head_;
    while (t != nullptr) {
        CTask* next = t->next_;
        t->kill_ = 0;
        if (t->next_ != nullptr && t->prev_ != nullptr) {
            Remove(t);
        }
        t = next;
    }
    DeleteGarbage();
}
