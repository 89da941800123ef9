// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cancel of the board's database reaches: the statements running
// now, and every connection opened before it.  Connections carry the
// generation they were opened in; a cancel starts a new one.

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace kestrune {

class OdbcCancel : public std::enable_shared_from_this<OdbcCancel> {
 public:
  // The generation a connection opened now belongs to.
  unsigned Generation() const { return generation_.load(); }
  // True when connections of `generation` were cancelled.
  bool Cancelled(unsigned generation) const { return generation_.load() != generation; }

  // The connections opened so far answer Cancelled from now on, and every
  // statement running is given SQLCancel, on a thread of its own: a driver
  // may hold SQLCancel until the statement ends by itself (SQLite's does),
  // and the caller must not wait for that.  Any thread; the object must be
  // owned by a shared_ptr.
  void CancelAll() {
    ++generation_;
    if (cancelling_.exchange(true)) return;
    std::thread([self = shared_from_this()] {
      {
        // A statement stays registered, its handle alive, while its
        // SQLCancel runs.
        const std::lock_guard lock(self->mutex_);
        for (const SQLHSTMT statement : self->running_) SQLCancel(statement);
      }
      self->cancelling_ = false;
    }).detach();
  }

  // While alive, `statement` (of a connection of `generation`) is cancelled
  // by CancelAll.  Refused() when that connection was cancelled already:
  // the statement must then not run.  Destroy it before freeing the handle.
  class Running {
   public:
    Running(OdbcCancel& cancel, SQLHSTMT statement, unsigned generation)
        : cancel_(cancel), statement_(statement) {
      const std::lock_guard lock(cancel_.mutex_);
      refused_ = cancel_.Cancelled(generation);
      if (!refused_) cancel_.running_.insert(statement_);
    }
    ~Running() {
      const std::lock_guard lock(cancel_.mutex_);
      if (!refused_) cancel_.running_.erase(statement_);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    bool Refused() const { return refused_; }

   private:
    OdbcCancel& cancel_;
    SQLHSTMT statement_;
    bool refused_ = false;
  };

 private:
  std::mutex mutex_;
  std::atomic<unsigned> generation_{0};
  std::atomic<bool> cancelling_{false};
  std::set<SQLHSTMT> running_;
};

}  // namespace kestrune
