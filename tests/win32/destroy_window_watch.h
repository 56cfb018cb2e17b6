#pragma once
// Watches every DestroyWindow the test program makes, the window's code included, by rerouting
// the program's import of the function for as long as the watch lives. Counts the calls on a
// handle that names no window any more: a handle destroyed twice, which by then may name a
// window of someone else. Does not change what the calls do.

#include <windows.h>

namespace qc::test {

class DestroyWindowWatch {
 public:
  DestroyWindowWatch();
  ~DestroyWindowWatch();
  DestroyWindowWatch(const DestroyWindowWatch&) = delete;
  DestroyWindowWatch& operator=(const DestroyWindowWatch&) = delete;

  // False when the program's import of DestroyWindow was not found.
  bool Watching() const { return slot_ != nullptr; }
  int StaleHandles() const;

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace qc::test
