// What a fallible call of the core gives back: the value it made, or what
// failed and why.
//
// One shape for every such call, so a caller never has to remember whether
// this function reports through a flag, an empty optional beside an error
// text, a sentinel text or an out-parameter. The reason is worded for a
// person (it names the file, port or word and what went wrong); the windows
// still show their own fixed texts and may ignore it, the command line and
// the logs print it.
//
// The interface is the part of C++23's std::expected the project uses
// (has_value, value, error, operator*, operator->, value_or), so the day the
// compilers of every build take C++23 this becomes an alias.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kestra {

// The failure side of a Result, spelled out where a call fails:
//   return Fail("cannot open " + path + ": " + reason);
template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<std::decay_t<E>> Fail(E&& error) {
  return {std::forward<E>(error)};
}

inline Failure<std::string> Fail(const char* error) {
  return {std::string(error)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(const T& value) : state_(std::in_place_index<0>, value) {}
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
  template <class F>
  requires std::is_constructible_v<E, F> Result(Failure<F> failure)
      : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return Checked(); }
  const T& value() const& { return Checked(); }
  T&& value() && { return std::move(Checked()); }
  T& operator*() & { return Checked(); }
  const T& operator*() const& { return Checked(); }
  T* operator->() { return &Checked(); }
  const T* operator->() const { return &Checked(); }
  template <class U>
  T value_or(U&& fallback) const& {
    return has_value() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
  }

  const E& error() const {
    assert(!has_value());
    return std::get<1>(state_);
  }

 private:
  T& Checked() {
    assert(has_value());
    return std::get<0>(state_);
  }
  const T& Checked() const {
    assert(has_value());
    return std::get<0>(state_);
  }

  std::variant<T, E> state_;
};

// A call that gives nothing back but may fail: `return {};` succeeds.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <class F>
  requires std::is_constructible_v<E, F> Result(Failure<F> failure)
      : error_(E(std::move(failure.error))), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }

  const E& error() const {
    assert(failed_);
    return error_;
  }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace kestra
