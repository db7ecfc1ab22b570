; The Quillmere installer for 64-bit Windows.
;   makensis -DSTAGE=<folder> -DVERSION=<x.y> -DOUTFILE=<setup.exe> [-DICON=<quillmere.ico>] quillmere.nsi
; STAGE holds the programs exactly as they are laid out in the installation folder. Give STAGE,
; OUTFILE and ICON as absolute paths: makensis works in this script's folder unless run with -NOCD.
; Per user by default (%LOCALAPPDATA%\Programs\Quillmere); for all users (Program Files) with
; /AllUsers on the command line or by the choice on the first page. /S installs silently, and the
; uninstaller takes /S too. The uninstaller removes the files of STAGE, the link and the registry
; entries the installation made, and each folder once nothing else is left in it.

!ifndef STAGE | VERSION | OUTFILE
  !error "quillmere.nsi needs -DSTAGE=<folder> -DVERSION=<x.y> -DOUTFILE=<setup.exe>"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define APP_NAME "Quillmere"
!define APP_EXE "quillmere.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere"
; "Open with": the program's own entry, found by its file name, and a file type of its own that
; the .jpg and .jpeg keys name.
!define APPLICATION_KEY "Software\Classes\Applications\${APP_EXE}"
!define PROGID "Quillmere.JPEG"
!define PROGID_KEY "Software\Classes\${PROGID}"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${APP_NAME}"
OutFile "${OUTFILE}"
BrandingText "${APP_NAME} ${VERSION}"

; The installer's own version information wants four numbers; VERSION may give two or three.
!searchparse /noerrors "${VERSION}.0.0" "" VERSION_1 "." VERSION_2 "." VERSION_3 "."
VIProductVersion "${VERSION_1}.${VERSION_2}.${VERSION_3}.0"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "CompanyName" "${APP_NAME}"
VIAddVersionKey "FileDescription" "${APP_NAME} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
; The project states no copyright line of its own.
!pragma warning disable 9100

; The file lists come from STAGE as this script compiles. __FILEDIR__ is relative to the folder
; makensis started in, while makensis works in this script's folder unless given -NOCD.
!tempfile INSTALL_LIST
!tempfile UNINSTALL_LIST
!system 'lists="${__FILEDIR__}/stage-lists.sh"; [ -f "$lists" ] || lists=./stage-lists.sh; \
  "$lists" "${STAGE}" "${INSTALL_LIST}" "${UNINSTALL_LIST}"' = 0

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP_NAME}"
; An earlier installation decides the default mode and folder.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunInstalledProgram

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var RegisteredHere
Var UninstallerFolder

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

; The installer may run elevated; the program starts as the user through Explorer.
Function RunInstalledProgram
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${APP_EXE}"'
FunctionEnd

; The keys that hold our entries but may not exist yet. The installer notes in its uninstall entry
; each one it creates, and the uninstaller takes away just those, and only once they are empty.
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!macro ForEachHolder MACRO
  !insertmacro ${MACRO} "Software\Classes\.jpg\OpenWithProgids"
  !insertmacro ${MACRO} "Software\Classes\.jpg\OpenWithList"
  !insertmacro ${MACRO} "Software\Classes\.jpg"
  !insertmacro ${MACRO} "Software\Classes\.jpeg\OpenWithProgids"
  !insertmacro ${MACRO} "Software\Classes\.jpeg\OpenWithList"
  !insertmacro ${MACRO} "Software\Classes\.jpeg"
  !insertmacro ${MACRO} "Software\Classes\Applications"
!macroend
!macro NoteIfNew KEY
  ClearErrors
  EnumRegKey $0 SHCTX "${KEY}" 0
  ${If} ${Errors}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Made ${KEY}" 1
  ${EndIf}
!macroend

Section "Install"
  ; An earlier Quillmere in this folder goes first, by its own uninstaller, so that no file the new
  ; version no longer ships stays behind unlisted.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
    Delete "$INSTDIR\${UNINSTALLER}"
  ${EndIf}

  !include "${INSTALL_LIST}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}"

  ClearErrors
  EnumRegKey $0 SHCTX "${UNINSTALL_PARENT}" 0
  ${If} ${Errors}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Made ${UNINSTALL_PARENT}" 1
  ${EndIf}
  !insertmacro ForEachHolder NoteIfNew
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${APP_EXE}",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${STAGE_SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  WriteRegStr SHCTX "${APPLICATION_KEY}" "FriendlyAppName" "${APP_NAME}"
  WriteRegStr SHCTX "${APPLICATION_KEY}\DefaultIcon" "" '"$INSTDIR\${APP_EXE}",0'
  WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\${APP_EXE}" "%1"'
  WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" ".jpg" ""
  WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" ".jpeg" ""
  WriteRegStr SHCTX "${PROGID_KEY}" "" "JPEG picture"
  WriteRegStr SHCTX "${PROGID_KEY}\DefaultIcon" "" '"$INSTDIR\${APP_EXE}",0'
  WriteRegStr SHCTX "${PROGID_KEY}\shell\open\command" "" '"$INSTDIR\${APP_EXE}" "%1"'
  WriteRegNone SHCTX "Software\Classes\.jpg\OpenWithProgids" "${PROGID}"
  WriteRegNone SHCTX "Software\Classes\.jpeg\OpenWithProgids" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.jpg\OpenWithList\${APP_EXE}" "" ""
  WriteRegStr SHCTX "Software\Classes\.jpeg\OpenWithList\${APP_EXE}" "" ""

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
  ; The uninstaller removes the installation it lies in. MultiUser picks a mode (and with it may
  ; move $INSTDIR to a registered folder); the mode whose entry names this folder wins, and only
  ; that entry's registry keys are removed.
  StrCpy $UninstallerFolder $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  StrCpy $INSTDIR $UninstallerFolder
  StrCpy $RegisteredHere 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    ${If} $MultiUser.Privileges != "Admin"
    ${AndIf} $MultiUser.Privileges != "Power"
      MessageBox MB_OK|MB_ICONSTOP \
        "$(^Name) was installed for all users; removing it needs administrator rights." /SD IDOK
      Quit
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
    StrCpy $RegisteredHere 1
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
      Call un.MultiUser.InstallMode.CurrentUser
      StrCpy $RegisteredHere 1
    ${EndIf}
  ${EndIf}
  StrCpy $INSTDIR $UninstallerFolder
FunctionEnd

!macro RemoveIfMade KEY
  ClearErrors
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "Made ${KEY}"
  ${If} $0 == 1
    DeleteRegKey /ifempty /ifnovalues SHCTX "${KEY}"
  ${EndIf}
!macroend

Section "Uninstall"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  ${If} $RegisteredHere == 1
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    DeleteRegKey SHCTX "${APPLICATION_KEY}"
    DeleteRegKey SHCTX "${PROGID_KEY}"
    DeleteRegValue SHCTX "Software\Classes\.jpg\OpenWithProgids" "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.jpeg\OpenWithProgids" "${PROGID}"
    DeleteRegKey SHCTX "Software\Classes\.jpg\OpenWithList\${APP_EXE}"
    DeleteRegKey SHCTX "Software\Classes\.jpeg\OpenWithList\${APP_EXE}"
    !insertmacro ForEachHolder RemoveIfMade
    ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "Made ${UNINSTALL_PARENT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} $1 == 1
      DeleteRegKey /ifempty /ifnovalues SHCTX "${UNINSTALL_PARENT}"
    ${EndIf}
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  ${EndIf}
SectionEnd

!delfile "${INSTALL_LIST}"
!delfile "${UNINSTALL_LIST}"
