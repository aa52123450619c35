// Message numbers and command codes of the dialog framework.
//
// There is no window-system message pump: the application object keeps a
// queue of posted messages (Application::postMessage) and hands each to its target
// window, the main window or a dialog. The numbers are those the program's
// windows have always exchanged, so handlers read as before.
#pragma once

namespace zev::fw {

// A window of the application object: the main window or a dialog. 0 is none.
using HWND = int;
inline constexpr HWND kNoWindow = 0;
inline constexpr HWND kMainWindow = 1;

// Standard window messages the framework uses.
inline constexpr int WM_ACTIVATE = 6;    // a dialog became active
inline constexpr int WM_CLOSE = 16;      // close request; lParam: -1 discard edits, -2 save without asking
inline constexpr int WM_COMMAND = 273;   // wParam: control or menu id, lParam: notification code
inline constexpr int WM_TIMER = 275;     // wParam: timer id
inline constexpr int WM_VSCROLL = 277;   // scroll request for a list

// Notification codes of WM_COMMAND (lParam).
inline constexpr int BN_CLICKED = 0;     // a button was pressed
inline constexpr int EN_CHANGE = 768;    // an edit's text changed
inline constexpr int CBN_SELCHANGE = 1;  // a combo box selection changed

// The program's own messages.
inline constexpr int WM_EDITMODEQUERY = 4086;   // "are you in an edit mode?" (answer: the dialog's window)
inline constexpr int WM_SEEKNOW = 4088;         // run a control's search callback at once
inline constexpr int WM_NOTIFYCLOSE = 4091;     // a dialog is asked to close (like Escape)
inline constexpr int WM_REGISTERLIST = 4096;    // register a list control with its dialog
inline constexpr int WM_DLGACTION = 4100;       // record command: wParam code (USR_...), lParam parameter
inline constexpr int WM_CHILDCOMMAND = 4101;    // command id 1..99 forwarded to the child control
inline constexpr int WM_CONFIRMCLOSED = 4102;   // the dialog's confirmation window closed
inline constexpr int WM_LISTEDITSTATE = 4103;   // list control: set edit state
inline constexpr int WM_COLUMNSETTINGS = 4110;  // open the column settings of the dialog's grids
inline constexpr int WM_SETZORDER = 4111;       // bring the dialog to a given z-order
inline constexpr int WM_SHIFTDLG = 4112;        // cycle the focus through the dialogs
inline constexpr int WM_REPAINTMAIN = 4115;     // repaint the main window
inline constexpr int WM_SHOWDLG = 4117;         // show the dialog
inline constexpr int WM_NOTICETOTOP = 4118;     // bring the notice window to the top
inline constexpr int WM_RECCHANGED = 4120;      // record changed elsewhere / (to the main window) refresh the tool bar
inline constexpr int WM_REGISTERMEMO = 4121;    // register a memo control
inline constexpr int WM_DRAGRECORD = 4122;      // a record was dragged onto a registered window
inline constexpr int WM_CONTEXTMENU = 4123;     // context menu requested: wParam mode letter or 9999
inline constexpr int WM_HELP = 4126;            // open the help
inline constexpr int WM_SETACTIVEDLG = 4128;    // set the active dialog window
inline constexpr int WM_ADDDLG = 4129;          // add a registry entry
inline constexpr int WM_REMOVEDLG = 4130;       // remove a registry entry
inline constexpr int WM_FORWARDLIST = 4131;     // forward to list controls
inline constexpr int WM_REPLACELIST = 4132;     // replace a list control window
inline constexpr int WM_SCROLLBROWSE = 4135;    // scroll a browse grid
inline constexpr int WM_RECDELETED = 4136;      // record deleted elsewhere
inline constexpr int WM_RECAPPENDED = 4137;     // record appended elsewhere
inline constexpr int WM_SETASKFORACTION = 4138; // set the dialog's confirmation policy (wParam)
inline constexpr int WM_REBUILDLAYOUT = 4253;   // a grid rebuilds its column layout
inline constexpr int WM_CUTTEXTMODE = 4259;     // cut-text mode of the grids changed
inline constexpr int WM_ORDERCHANGED = 4260;    // a grid's sorted column changed (wParam order, lParam list id)
inline constexpr int WM_INDEXCANCELLED = 17408; // the index builder was cancelled

// Record commands (wParam of WM_DLGACTION).
inline constexpr int USR_EDIT = 1000;
inline constexpr int USR_NEW = 1001;
inline constexpr int USR_SAVE = 1002;       // lParam 1: close afterwards, 2: close and repeat the main window's close
inline constexpr int USR_GOTO = 1003;
inline constexpr int USR_DEL = 1009;
inline constexpr int USR_LIST = 1010;
inline constexpr int USR_COPY = 1011;
inline constexpr int USR_PREV = 1012;
inline constexpr int USR_NEXT = 1013;
inline constexpr int USR_TOP = 1014;
inline constexpr int USR_BOTTOM = 1015;
inline constexpr int USR_ORDER = 1016;
inline constexpr int USR_NOGRID = 1018;     // flag in the upper half of USR_GOTO's parameter
inline constexpr int USR_REFRESH = 1019;
inline constexpr int USR_SAVE_OK = 1104;
inline constexpr int USR_SAVE_BACK = 1105;
inline constexpr int USR_CANCEL = 1106;
inline constexpr int USR_DEL_OK = 1107;
inline constexpr int USR_DEL_NO = 1108;

// Parameters of USR_SAVE, USR_SAVE_OK and USR_CANCEL.
inline constexpr int kCloseAfter = 1;        // close the dialog afterwards
inline constexpr int kCloseAndRepeat = 2;    // close it and repeat the main window's close request
inline constexpr int kSaveAsked = 3;         // USR_SAVE: the clerk chose "Speichern"; no question

// Codes of the main window's close request (lParam of WM_CLOSE).
inline constexpr int kCloseDiscard = -1;     // cancel every edit without asking
inline constexpr int kCloseSaveSilently = -2;  // save every edit without asking

// Well-known timers.
inline constexpr int kTimerMaintenance = 750;     // every 5000 ms: maintenance flag
inline constexpr int kTimerChangeNotice = 12123;  // every 12000 ms: change notice of other workstations

// Standard command ids of dialog buttons.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

}  // namespace zev::fw
