#!/bin/sh
# Fails when a program file imports a function that Windows 7 SP1 lacks: Windows refuses to start
# such a program at all ("entry point not found"). Reads each file's import table with the
# cross toolchain's objdump. Every DLL must be one that Windows 7 has, and no function may be
# one of the newer ones below: the program may only look those up at run time (GetProcAddress)
# and do without them where they are missing.
#   windows7_imports.sh OBJDUMP FILE.exe...
set -eu
objdump="$1"
shift

# System DLLs of Windows 7 SP1 that a program file may import from (lower case).
windows7_dlls="advapi32.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll
  msimg32.dll msvcrt.dll mswsock.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll
  version.dll winhttp.dll wininet.dll ws2_32.dll"

# Functions of those DLLs that came after Windows 7 SP1, as "dll function".
newer_functions="
user32.dll GetDpiForWindow
user32.dll GetDpiForSystem
user32.dll GetSystemMetricsForDpi
user32.dll AdjustWindowRectExForDpi
user32.dll SystemParametersInfoForDpi
user32.dll EnableNonClientDpiScaling
user32.dll SetThreadDpiAwarenessContext
user32.dll GetThreadDpiAwarenessContext
user32.dll GetWindowDpiAwarenessContext
user32.dll GetAwarenessFromDpiAwarenessContext
user32.dll AreDpiAwarenessContextsEqual
user32.dll SetProcessDpiAwarenessContext
user32.dll LogicalToPhysicalPointForPerMonitorDPI
user32.dll PhysicalToLogicalPointForPerMonitorDPI
user32.dll GetPointerType
user32.dll GetPointerInfo
user32.dll EnableMouseInPointer
kernel32.dll GetSystemTimePreciseAsFileTime
kernel32.dll CreateFile2
kernel32.dll CopyFile2
kernel32.dll GetCurrentThreadStackLimits
kernel32.dll SetThreadDescription
kernel32.dll GetThreadDescription
kernel32.dll InitializeSynchronizationBarrier
kernel32.dll EnterSynchronizationBarrier
kernel32.dll PrefetchVirtualMemory
kernel32.dll GetOverlappedResultEx
kernel32.dll CreateFileMappingFromApp
kernel32.dll MapViewOfFileFromApp
kernel32.dll GetFirmwareType
kernel32.dll SetProcessMitigationPolicy
kernel32.dll GetProcessMitigationPolicy
kernel32.dll GetCurrentPackageId
kernel32.dll GetPackageFamilyName
"
# On Windows 7 only with an update (KB2533623), which SP1 does not include.
newer_functions="$newer_functions
kernel32.dll SetDefaultDllDirectories
kernel32.dll AddDllDirectory
kernel32.dll RemoveDllDirectory
"

dlls=" $(echo $windows7_dlls) "
status=0
for file in "$@"; do
  # "dll function" for each function imported by name.
  imports=$("$objdump" -p "$file" | awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    /^$/ { dll = "" }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 3 { print dll, $3 }')
  if [ -z "$imports" ]; then
    echo "$file: no import table found" >&2
    status=1
    continue
  fi
  missing=$(echo "$imports" | while read -r dll function; do
    case "$dlls" in
      *" $dll "*) ;;
      *) echo "$dll $function (a DLL that Windows 7 SP1 does not have)" && continue ;;
    esac
    if echo "$newer_functions" | grep -qFx "$dll $function"; then
      echo "$dll $function"
    fi
  done)
  if [ -n "$missing" ]; then
    echo "$file imports what Windows 7 SP1 does not export:" >&2
    echo "$missing" | sed 's/^/  /' >&2
    status=1
  else
    echo "$file: $(echo "$imports" | wc -l) functions imported, all in Windows 7 SP1"
  fi
done
exit $status
