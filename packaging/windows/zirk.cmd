@echo off
rem Starts ZIRK in a classic console window, which the game can size to 80 by 50 cells
rem itself: Windows Terminal, the default on Windows 11, keeps its tab's size.
rem Without conhost.exe the game starts in this console as it is.
setlocal
set "conhost=%SystemRoot%\System32\conhost.exe"
if exist "%conhost%" (
    start "" "%conhost%" "%~dp0zirk.exe" %*
) else (
    "%~dp0zirk.exe" %*
)
