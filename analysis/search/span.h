// A read-only view of consecutive items, as a pair search hands them over (C++17 has no std::span).
#pragma once
#include <cstddef>
#include <vector>

namespace kz {

template <class T>
class Span {
 public:
  Span(const T* first, std::size_t size) : first_(first), size_(size) {}
  explicit Span(const std::vector<T>& v) : first_(v.data()), size_(v.size()) {}

  const T* begin() const { return first_; }
  const T* end() const { return first_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t n) const { return first_[n]; }

 private:
  const T* first_;
  std::size_t size_;
};

}  // namespace kz
