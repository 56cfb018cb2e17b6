/*
 * Reroutes the test program's own import of user32's DestroyWindow to a counting wrapper for as
 * long as a DestroyWindowWatch lives. The constructor finds the import slot by walking the
 * executable's import table, swaps the wrapper in, and keeps the old address twice: in the object,
 * for the destructor to put back, and in a file-level pointer the wrapper forwards through. The
 * count and that pointer are shared by every watch, and each new watch resets the count.
 */
#include "win32/destroy_window_watch.h"

#include <cstring>

namespace qc::test {
namespace {

using DestroyWindowFunction = BOOL(WINAPI*)(HWND);

DestroyWindowFunction g_destroyWindow = nullptr;
int g_staleHandles = 0;

// The handle is checked before forwarding, because after the real call even a valid handle no
// longer names a window.
BOOL WINAPI WatchedDestroyWindow(HWND window) {
  if (!IsWindow(window))
    ++g_staleHandles;
  return g_destroyWindow(window);
}

// The slot of the program's import address table that holds user32's function of that name.
void** ImportSlot(const char* name) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // An executable with no import directory has no slot to reroute, and the watch stays inactive.
  if (directory.VirtualAddress == 0)
    return nullptr;
  for (auto* dll =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       dll->Name != 0; ++dll) {
    // Only user32 entries that keep a name table can be matched by name.
    if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "user32.dll") != 0 ||
        dll->OriginalFirstThunk == 0)
      continue;
    // OriginalFirstThunk lists the names and FirstThunk holds the loaded addresses, so both are
    // walked in step.
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

void* Swap(void** slot, void* function) {
  DWORD protection = 0;
  // Makes the slot writable for the store, then gives back the protection it had.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  void* previous = *slot;
  *slot = function;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return previous;
}

}  // namespace

DestroyWindowWatch::DestroyWindowWatch() : slot_(ImportSlot("DestroyWindow")) {
  if (slot_ == nullptr)
    return;
  g_staleHandles = 0;
  original_ = Swap(slot_, reinterpret_cast<void*>(&WatchedDestroyWindow));
  g_destroyWindow = reinterpret_cast<DestroyWindowFunction>(original_);
}

DestroyWindowWatch::~DestroyWindowWatch() {
  if (slot_ != nullptr)
    Swap(slot_, original_);
}

int DestroyWindowWatch::StaleHandles() const {
  return g_staleHandles;
}

}  // namespace qc::test
