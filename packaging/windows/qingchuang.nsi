; The Windows installer of 晴窗: a per-user install (no administrator rights) into
; %LOCALAPPDATA%\Programs\晴窗, a folder the user can write, since the program keeps
; Configuration.ini and its icon cache TP next to itself. A Start-menu shortcut, an entry in the
; list of installed programs, and an uninstaller that keeps the user's Configuration.ini unless
; they tick the box that removes it.
;   makensis -DQC_STAGE=<folder with qingchuang.exe> -DQC_OUT=<installer.exe> qingchuang.nsi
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

Section "${QC_NAME}" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${QC_STAGE}\qingchuang.exe"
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
SectionEnd

Section "un.${QC_NAME}" UnSecProgram
  SectionIn RO
  SetShellVarContext current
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
