; The Windows installer: per user, no administrator rights. It puts the
; program with its read-me and licences in %LOCALAPPDATA%\Programs\Lorventa,
; a shortcut "Лорвента" in the user's Start menu, and an entry in Apps that
; removes all of it. A later version installed over an earlier one first runs
; the earlier uninstaller quietly, so that one program and one entry remain.
;
; Built by tools/make-installer.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=<folder> -DICON=<ico> -DOUTFILE=<exe>
; where <folder> holds what the portable zip holds.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define APP_NAME "Лорвента"
!define APP_PUBLISHER "The Lorventa developers"
!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lorventa"

Name "${APP_NAME}"
Caption "Установка: ${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lorventa"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${APP_NAME}"
VIAddVersionKey /LANG=1049 "CompanyName" "${APP_PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "${APP_PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${MUI_ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\lorventa.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README-ru.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; Every file the installer brings: copied by the installer, removed by the
; uninstaller, from the one list.
!macro EachFile action
  !insertmacro ${action} "lorventa.exe"
  !insertmacro ${action} "README-ru.txt"
  !insertmacro ${action} "README-en.txt"
  !insertmacro ${action} "FLTK-COPYING.txt"
  !insertmacro ${action} "libjpeg-turbo-LICENSE.txt"
  !insertmacro ${action} "libjpeg-turbo-README-ijg.txt"
!macroend
!macro CopyFile name
  File "${STAGE}\${name}"
!macroend
!macro RemoveFile name
  Delete "$INSTDIR\${name}"
!macroend

; An earlier install, wherever it was put, is removed by its own uninstaller
; (which knows its own files); waiting for it needs the _?= form, which
; leaves the uninstaller itself behind.
Function RemoveEarlier
  ReadRegStr $0 HKCU "${APP_KEY}" "InstallLocation"
  StrCmp $0 "" done
  IfFileExists "$0\uninstall.exe" 0 done
  ExecWait '"$0\uninstall.exe" /S _?=$0'
  Delete "$0\uninstall.exe"
  RMDir "$0"
  done:
FunctionEnd

Section
  SetShellVarContext current
  Call RemoveEarlier
  SetOutPath "$INSTDIR"
  !insertmacro EachFile CopyFile
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\lorventa.exe" "" \
    "$INSTDIR\lorventa.exe" 0 SW_SHOWNORMAL "" "Тест, который определяет ваш психологический возраст"

  WriteRegStr HKCU "${APP_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APP_KEY}" "Publisher" "${APP_PUBLISHER}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayIcon" "$INSTDIR\lorventa.exe,0"
  WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${APP_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro EachFile RemoveFile
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
