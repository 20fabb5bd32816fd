; Glarewell's per-user installer. scripts/package-windows.sh builds it with Debian's makensis:
;   makensis -DVERSION=0.1.4 -DSTAGE=<folder with the program> -DFILES=<files.nsh> -DOUTFILE=Glarewell-Setup.exe
; Installs into the user's local programs folder without administrator rights, adds a Start-menu entry and an
; entry in the user's list of installed programs. "/CLOSEAPPLICATIONS" (what the program's updater passes) and
; "/S" (silent) are understood; a running copy is asked to quit before its files are replaced.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glarewell"

Name "Glarewell"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Glarewell"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Glarewell"
VIAddVersionKey "CompanyName" "Brookvane"
VIAddVersionKey "FileDescription" "Glarewell Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "© 2026 Brookvane"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var closeApplications

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CLOSEAPPLICATIONS" $R1
  ${IfNot} ${Errors}
    StrCpy $closeApplications 1
  ${EndIf}
FunctionEnd

; The running copy ends as through its tray's "Quit" (settings are already stored); waits up to ten seconds.
!macro QuitRunningCopy
  ${If} ${FileExists} "$INSTDIR\glarewell.exe"
    ExecWait '"$INSTDIR\glarewell.exe" --quit'
  ${EndIf}
!macroend

Section "Glarewell"
  !insertmacro QuitRunningCopy
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Glarewell.lnk" "$INSTDIR\glarewell.exe" "" "$INSTDIR\glarewell.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Glarewell"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Brookvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\glarewell.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; An update the program started (it quit for it) starts the new version; a silent install starts nothing.
  ${If} $closeApplications == 1
  ${OrIfNot} ${Silent}
    Exec '"$INSTDIR\glarewell.exe"'
  ${EndIf}
SectionEnd

; Removes what the installer put there, the Start-menu entry, the start-at-login entry and the entry in the list of
; installed programs. The user's settings and history (HKCU\Software\Brookvane\GlarewellWindows) stay.
Section "Uninstall"
  !insertmacro QuitRunningCopy
  !include "${UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Glarewell.lnk"
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "GlarewellWindows"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
