; The Windows installer of the client and the set-up tool, built by
; scripts/windows/build.sh with makensis:
;
;   makensis -DVERSION=<x.y> -DSTAGE=<folder of the files> -DOUTFILE=<exe> installer.nsi
;
; Installs into Program Files\TPP with a Start-menu entry and an uninstaller.
; The settings file tpp.ini beside the program (where a city points every
; desktop at its server) is never overwritten or removed, nor are the users'
; own settings in their roaming profile. A silent install may write tpp.ini
; when there is none yet:
;
;   TPP-Setup-<version>.exe /S /SERVER=db.kota.go.id /PORT=3306 /DATABASE=tpp

; a 64-bit installer for a 64-bit program (and for Wine's 64-bit loader)
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!define APP "TPP"
!define PUBLISHER "Pemerintah Kota"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TPP"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\TPP"
InstallDirRegKey HKLM "Software\TPP" "InstallDir"
BrandingText "${APP} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Indonesian"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Program ini memerlukan Windows 64-bit."
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "TPP" SecMain
    ; the Start-menu entry for every user of the desktop
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    ; an upgrade replaces the program's own folders whole, so that no file of
    ; an earlier version stays behind; tpp.ini is not among them
    RMDir /r "$INSTDIR\report"
    RMDir /r "$INSTDIR\assets"
    RMDir /r "$INSTDIR\server"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    File /r "${STAGE}\*.*"

    ; tpp.ini: written only by a silent install given a server, and only
    ; when there is none
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/SERVER=" $R1
    ${IfNot} ${Errors}
    ${AndIfNot} ${FileExists} "$INSTDIR\tpp.ini"
        ${GetOptions} $R0 "/PORT=" $R2
        ${If} ${Errors}
            StrCpy $R2 "3306"
        ${EndIf}
        ClearErrors
        ${GetOptions} $R0 "/DATABASE=" $R3
        ${If} ${Errors}
            StrCpy $R3 "tpp"
        ${EndIf}
        FileOpen $0 "$INSTDIR\tpp.ini" w
        FileWrite $0 "[server]$\r$\nhost=$R1$\r$\nport=$R2$\r$\ndatabase=$R3$\r$\n"
        FileClose $0
    ${EndIf}

    CreateDirectory "$SMPROGRAMS\TPP"
    CreateShortCut "$SMPROGRAMS\TPP\TPP.lnk" "$INSTDIR\tpp.exe"
    CreateShortCut "$SMPROGRAMS\TPP\Hapus TPP.lnk" "$INSTDIR\uninstall.exe"

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\TPP" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\tpp.exe"
    WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; the program's files only: tpp.ini, and anything else the city put in
    ; the folder, stays (and with it the folder)
    Delete "$INSTDIR\tpp.exe"
    Delete "$INSTDIR\tpp-dbsetup.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\tpp.ini.contoh"
    RMDir /r "$INSTDIR\report"
    RMDir /r "$INSTDIR\assets"
    RMDir /r "$INSTDIR\server"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\TPP\TPP.lnk"
    Delete "$SMPROGRAMS\TPP\Hapus TPP.lnk"
    RMDir "$SMPROGRAMS\TPP"
    DeleteRegKey HKLM "${UNINST_KEY}"
    DeleteRegKey HKLM "Software\TPP"
SectionEnd
