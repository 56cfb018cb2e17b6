; The Windows installer of 晴窗: a per-user install (no administrator rights) into
; %LOCALAPPDATA%\Programs\晴窗, a folder the user can write, since the program keeps
; Configuration.ini and its icon cache TP next to itself. A Start-menu shortcut, an entry in the
; list of installed programs, and an uninstaller that keeps the user's Configuration.ini unless
; they tick the box that removes it.
;
; Beside it the weather portal, qingchuang-portal.exe, which the program queries on 127.0.0.1:8765:
; started with real weather (--source open-meteo) at the end of the install and at each logon of
; the user (a value under HKCU's Run key, no administrator rights). The uninstaller closes its
; hidden window (class QingchuangPortal), removes the Run value and its cache in
; %LOCALAPPDATA%\晴窗\cache. /APIBASE=http://HOST:PORT points the portal at another forecast
; service, which the tests use for their stand-in. An open weather window is closed first (it
; saves the user's settings as it closes), by an install over it as by the uninstaller.
;   makensis -DQC_STAGE=<folder with the .exe files> -DQC_OUT=<installer.exe> qingchuang.nsi
;   qingchuang-1.0-setup.exe [/S] [/APIBASE=URL]
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!ifndef QC_STAGE
  !error "QC_STAGE must name the folder holding the files to install"
!endif
!ifndef QC_OUT
  !define QC_OUT "qingchuang-setup.exe"
!endif
!define QC_NAME "晴窗"
!define QC_VERSION "1.0"
!define QC_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Qingchuang"
!define QC_RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define QC_RUN_VALUE "QingchuangPortal"
!define QC_PORTAL_CLASS "QingchuangPortal"
!define QC_PORTAL_EXE "qingchuang-portal.exe"
!define QC_WINDOW_CLASS "QingchuangMainWindow"
!define QC_WINDOW_EXE "qingchuang.exe"

!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

Var ApiBase

Name "${QC_NAME} ${QC_VERSION}"
OutFile "${QC_OUT}"
Icon "${QC_STAGE}\qingchuang.ico"
UninstallIcon "${QC_STAGE}\qingchuang.ico"
InstallDir "$LOCALAPPDATA\Programs\${QC_NAME}"
InstallDirRegKey HKCU "${QC_UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "1.0.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${QC_NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${QC_NAME} ${QC_VERSION} 安装程序"
VIAddVersionKey /LANG=0 "FileVersion" "1.0.0.0"
VIAddVersionKey /LANG=0 "ProductVersion" "${QC_VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "See LICENSE"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"

Page directory
Page instfiles
UninstPage components
UninstPage instfiles

; /APIBASE= is read up to the next space (GetOptions would cut it at the next "/"), and taken only
; as an http:// or https:// address without quotes, since it goes into a command line.
Function .onInit
  StrCpy $ApiBase ""
  ${GetParameters} $R0
  ClearErrors
  ${WordFind} "$R0" "/APIBASE=" "E+1}" $R1
  ${IfNot} ${Errors}
    ${WordFind} "$R1" " " "+1{" $R1
    StrCpy $R2 $R1 7
    StrCpy $R3 $R1 8
    ${If} $R2 != "http://"
    ${AndIf} $R3 != "https://"
      Abort
    ${EndIf}
    StrLen $R4 $R1
    StrCpy $R5 0
    ${DoWhile} $R5 < $R4
      StrCpy $R6 $R1 1 $R5
      ${If} $R6 == "$\""
        Abort
      ${EndIf}
      IntOp $R5 $R5 + 1
    ${Loop}
    StrCpy $ApiBase $R1
  ${EndIf}
FunctionEnd

; Closes every window of a class (the portal's hidden one, or the weather window, which saves
; the user's settings as it closes) and waits until they are gone and the program's file can be
; replaced or removed; a program that has not gone after ten seconds is ended by force.
!macro DefineStopProgram UN NAME CLASS EXE
Function ${UN}Stop${NAME}
  StrCpy $R1 0
  ${Do}
    FindWindow $R0 "${CLASS}"
    ${If} $R0 = 0
      ${ExitDo}
    ${EndIf}
    ${If} $R1 >= 50
      nsExec::Exec 'taskkill /F /IM ${EXE}'
      Pop $R2
      ${ExitDo}
    ${EndIf}
    SendMessage $R0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    Sleep 200
    IntOp $R1 $R1 + 1
  ${Loop}
  ; The window goes first; the process ends a moment later, and until then its file is in use.
  StrCpy $R1 0
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
    ${OrIf} $R1 >= 50
      ${ExitDo}
    ${EndIf}
    ClearErrors
    FileOpen $R0 "$INSTDIR\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $R0
      ${ExitDo}
    ${EndIf}
    Sleep 200
    IntOp $R1 $R1 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro DefineStopProgram "" Portal "${QC_PORTAL_CLASS}" "${QC_PORTAL_EXE}"
!insertmacro DefineStopProgram "" Window "${QC_WINDOW_CLASS}" "${QC_WINDOW_EXE}"
!insertmacro DefineStopProgram "un." Portal "${QC_PORTAL_CLASS}" "${QC_PORTAL_EXE}"
!insertmacro DefineStopProgram "un." Window "${QC_WINDOW_CLASS}" "${QC_WINDOW_EXE}"

Section "${QC_NAME}" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; An install over an open weather window (an update) could not replace its program's file.
  Call StopWindow
  Call StopPortal
  File "${QC_STAGE}\qingchuang.exe"
  File "${QC_STAGE}\${QC_PORTAL_EXE}"
  File "${QC_STAGE}\LICENSE"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${QC_NAME}.lnk" "$INSTDIR\qingchuang.exe" "" "$INSTDIR\qingchuang.exe" 0
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "DisplayName" "${QC_NAME}"
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "DisplayVersion" "${QC_VERSION}"
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qingchuang.exe,0"
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "Publisher" "${QC_NAME}"
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${QC_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${QC_UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${QC_UNINSTALL_KEY}" "NoRepair" 1

  ; The portal with real weather, at each logon and now.
  StrCpy $R0 '"$INSTDIR\${QC_PORTAL_EXE}" --source open-meteo --quiet'
  ${If} $ApiBase != ""
    StrCpy $R0 '$R0 --api-base $ApiBase'
  ${EndIf}
  WriteRegStr HKCU "${QC_RUN_KEY}" "${QC_RUN_VALUE}" $R0
  Exec $R0
SectionEnd

Section "un.${QC_NAME}" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  ; An open weather window would keep its program's file, and write its settings after the
  ; uninstaller has gone.
  Call un.StopWindow
  Call un.StopPortal
  DeleteRegValue HKCU "${QC_RUN_KEY}" "${QC_RUN_VALUE}"
  Delete "$INSTDIR\${QC_PORTAL_EXE}"
  ; The portal's forecasts are fetched again when needed; its folder goes when nothing else is in it.
  RMDir /r "$LOCALAPPDATA\${QC_NAME}\cache"
  RMDir "$LOCALAPPDATA\${QC_NAME}"
  Delete "$SMPROGRAMS\${QC_NAME}.lnk"
  Delete "$INSTDIR\qingchuang.exe"
  Delete "$INSTDIR\LICENSE"
  ; The icon cache is the program's own and is fetched again when needed.
  RMDir /r "$INSTDIR\TP"
  ; Hidden files that a writer killed mid-write left beside the configuration.
  Delete "$INSTDIR\.Configuration.ini.tmp-*"
  ; The lock copies of the program take turns by; it holds nothing of the user's.
  Delete "$INSTDIR\Configuration.ini.lock"
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKCU "${QC_UNINSTALL_KEY}"
  ; Only an empty folder goes: the user's Configuration.ini keeps it otherwise.
  RMDir "$INSTDIR"
SectionEnd

; Off unless the user ticks it, so a silent uninstall (/S) keeps the settings.
Section /o "un.删除关注城市设置 (Configuration.ini)" UnSecSettings
  Delete "$INSTDIR\Configuration.ini"
  RMDir "$INSTDIR"
SectionEnd
