// The two background workers of the terminal and the drain that runs before
// every exchange.
//
// The receive worker waits on the link (at most 100 ms at a time) while the
// receive pane is shown; when bytes arrive it takes everything the line holds
// and hands it to the main thread in one batch, which appends it to the pane.
// So the pane keeps up with the fastest line the port dialog offers instead of
// taking one 450-byte read per poll. A window that shows its batches at the
// screen's pace (ReceivePane::receive) keeps a DisplayBacklog, and the worker
// stops reading while that backlog is over its limit.
// The send worker asks the main thread for the bytes of the current send page
// and writes them one WriteData call per byte, so that a send can be stopped
// between any two bytes (SendActive false) and stops at the first failure.
//
// Nothing here knows about widgets. The window hands in:
//  - a HandOver: runs a routine on the main (GUI) thread and blocks the
//    calling worker until it has run. The workers call it only from their
//    own threads, never from the main thread. The main thread must never
//    block on a worker without serving hand-overs (WaitForAll below takes a
//    routine that processes the window's events for that reason);
//  - a ReceivePane and a SendPage: small callbacks onto the window's controls.
//    Every one of them is called on the main thread only (by FlushReceived,
//    which runs there, or from inside a hand-over).
//
// Text crosses these callbacks as GBK bytes (std::string), never as Unicode:
// the window converts with the editor text boundary (ui/common/text_boundary.h).
//
// The link is reached through LinkIo, which the window is handed (RealLinkIo
// on the program's link: WriteData, ReadData, WaitForData, the link's kind
// and its backends' clock); tests put fakes there.
//
// The flags the window and its workers share (ReceivePaneShown, ReceiveRunning,
// SendActive) are members of that window's TerminalWorkers, so two windows,
// or a test beside a window, never stop or start each other's workers. Each
// worker reads the flag of the TerminalWorkers that started it.
//
// The window glues it together like this (main thread throughout, workers
// being the window's TerminalWorkers):
//   Send action:     if !PortOpen: message; else { started = workers.StartSend();
//                    if (started && page empty) message "没有数据发送" }
//   ResumeReceiving: workers.ReceiveRunning = true;
//                    if workers.ReceivePaneShown: workers.StartReceiveWorker()
//   PauseReceiving:  if workers.ReceivePaneShown { workers.ReceiveRunning = false;
//                    GUI wait w ms }
//   Exit:            workers.ReceiveRunning = false; workers.SendActive = false;
//                    workers.WaitForAll(process events); then close the link.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/display_backlog.h"
#include "link/link_io.h"

namespace kestra::link {

class Clock;

// Runs routine on the main thread and returns when it has run.
using HandOver = std::function<void(const std::function<void()>& routine)>;

// The receive pane (MemoRecive and its check box Cb_ShowHex1).
struct ReceivePane {
  // Cb_ShowHex1 ("16进制显示") is ticked.
  std::function<bool()> hexViewChecked;
  // Puts text (GBK bytes) into MemoRecive in place of its selection, or at the
  // caret when nothing is selected. Called with an empty text too: that only
  // removes a selection.
  std::function<void(const std::string& text)> insert;
  // The receive worker's batches (GBK bytes, never empty): the window shows
  // them after everything received before, at the screen's pace, in place
  // of the selection or at the caret of that moment. When left empty the
  // worker uses insert.
  std::function<void(const std::string& text)> receive;
};

// Why a send stopped with a message. The window shows SendProblemText(problem)
// in a box with one OK button:
//   IllegalHexCharacter, HexGroupTooLong: caption "发送", error icon, owned by
//     the main window; nothing was written.
//   WriteFailed: plain box (no icon) with the window title
//     "Kestra条码打印机调测软件" as caption; the bytes before the failed one
//     have gone to the printer. Shown once per send.
enum class SendProblem { IllegalHexCharacter, HexGroupTooLong, WriteFailed };
// UTF-8, in Chinese, marked in the context "Link" for the window to
// translate; a literal, so data() ends with its NUL.
std::string_view SendProblemText(SendProblem problem);

// The send area (MemoSend, Cb_ShowHex, Tb_Send).
struct SendPage {
  // The whole text of MemoSend as GBK bytes, every line break as CR LF.
  std::function<std::string()> text;
  // Cb_ShowHex ("16进制显示") is ticked.
  std::function<bool()> hexViewChecked;
  // Enables or disables Tb_Send (the menu item m_send stays enabled).
  std::function<void(bool enabled)> setSendButtonEnabled;
  // Shows the message for problem (see SendProblem).
  std::function<void(SendProblem problem)> report;
};

// The bytes a send page stands for: hex view through NormalizeHex and
// HexToBytes, text view through EscapesToBytes. On a hex error the bytes are
// empty and problem says which.
struct SendBytes {
  std::string bytes;
  bool ok = true;
  SendProblem problem = SendProblem::WriteFailed;
};
SendBytes BuildSendBytes(std::string_view pageText, bool hexView);

// Before an exchange that reads a reply, on a link no receive worker reads
// (kestra-cli's printers, the tests' own channels); TerminalWorkers has its
// own FlushReceived for a window's link. Serial links only: reads until the
// input is empty and inserts all of it into the pane, as hex (EscapesToHex)
// when the pane's hex view is ticked, otherwise unchanged (no escapes).
// Other link kinds read nothing. Either way the pane gets one insert, so an
// empty drain still removes a selection. The output queue is left alone: it
// can only hold bytes a send is still waiting on.
void FlushReceived(const LinkIo& link, const ReceivePane& pane);

// One receive worker: created running; its Execute loop, while
// receiveRunning (its window's ReceiveRunning) holds, waits up to 100 ms for
// the line (link.waitReadable, or a plain sleep when the link has none), reads
// until the line is empty (or 64 KiB are taken) and hands that batch to the
// main thread, converted there with BytesToEscapes (or EscapesToHex in hex
// view). Each batch is converted by itself, so a CR at the end of one batch
// and the LF that starts the next show as <\x0D> and <\x0A>. Once
// receiveRunning is cleared the worker reads at most once more and hands over
// at most one more batch. receiveRunning must outlive the worker.
// With a backlog, the worker reads nothing while the window's display lags
// past the backlog's limit (it looks at receiveRunning at least every
// 100 ms meanwhile); the backlog must outlive the worker too.
class Receive_Thread {
 public:
  Receive_Thread(LinkIo link, HandOver handOver, ReceivePane pane,
                 const std::atomic<bool>& receiveRunning,
                 const DisplayBacklog* backlog = nullptr);
  ~Receive_Thread();  // joins; the worker must be ending (receiveRunning false)
  Receive_Thread(const Receive_Thread&) = delete;
  Receive_Thread& operator=(const Receive_Thread&) = delete;

  bool Ended() const { return ended_.load(); }
  void Join();

 private:
  void Execute();
  void WaitForLine();
  std::string TakeWhatArrived();

  LinkIo link_;
  HandOver handOver_;
  ReceivePane pane_;
  const std::atomic<bool>& receiveRunning_;
  const DisplayBacklog* backlog_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

// One send: created running. Disables Tb_Send, puts the limit 1000 ms in force,
// has the main thread build the bytes from the page, writes them one byte per
// write while sendActive (its window's SendActive) holds, reports the first
// failure once and stops, then enables Tb_Send again. sendActive must outlive
// the worker.
class Send_Thread {
 public:
  Send_Thread(LinkIo link, HandOver handOver, SendPage page, const std::atomic<bool>& sendActive);
  ~Send_Thread();  // joins
  Send_Thread(const Send_Thread&) = delete;
  Send_Thread& operator=(const Send_Thread&) = delete;

  bool Ended() const { return ended_.load(); }
  void Join();

 private:
  void Execute();

  LinkIo link_;
  HandOver handOver_;
  SendPage page_;
  const std::atomic<bool>& sendActive_;
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

// The workers of one window and the flags they share with it. Used from the
// main thread only, except the flags, which its workers read on their own
// threads. Ended workers are joined and freed whenever a new one starts, so
// none lingers.
class TerminalWorkers {
 public:
  TerminalWorkers(LinkIo link, HandOver handOver, ReceivePane pane, SendPage page);
  // Joins whatever is left; call WaitForAll first if a worker may still be
  // waiting in a hand-over.
  ~TerminalWorkers();
  TerminalWorkers(const TerminalWorkers&) = delete;
  TerminalWorkers& operator=(const TerminalWorkers&) = delete;

  // All three start false with the window. They are declared before the
  // workers below, so they are destroyed after the workers have been joined.
  //
  // The receive pane is shown, so a receive worker should run. Set by the
  // window's show and hide actions.
  std::atomic<bool> ReceivePaneShown{false};
  // The receive workers' loop condition. A worker that finds it false when it
  // starts ends at once; one that finds it false after a poll ends after that
  // poll's hand-over.
  std::atomic<bool> ReceiveRunning{false};
  // While false, a running send skips its remaining bytes without writing.
  // StartSend sets it true; the window clears it at exit.
  std::atomic<bool> SendActive{false};
  // What the window received from its receive workers and has not shown
  // yet; they hold off reading while it is over its limit. The window sets
  // the limit and keeps the count; with none set they never wait.
  DisplayBacklog ReceiveBacklog;

  // Creates a receive worker; it runs at once and ends at once unless
  // ReceiveRunning is already true.
  void StartReceiveWorker();
  // Sets SendActive and creates a send worker, unless a send is still running:
  // then nothing happens and the result is false (a second Send is refused
  // quietly).
  bool StartSend();
  bool SendRunning() const;
  // A receive worker of this window has not ended yet. A worker counts from
  // its creation in StartReceiveWorker, before its thread has run at all.
  bool ReceiveWorkerAlive() const;

  // link::FlushReceived with this window's link and pane, except that while
  // a receive worker of this window is alive and ReceiveRunning is true it
  // reads nothing (the pane still gets its one empty insert): that worker
  // shows those bytes, and two readers would split them.
  void FlushReceived();

  // Waits until every worker has ended, calling processEvents between checks
  // so that a worker blocked in a hand-over gets served, then joins them. The
  // caller first clears ReceiveRunning and SendActive.
  void WaitForAll(const std::function<void()>& processEvents);

 private:
  void Reap();

  LinkIo link_;
  HandOver handOver_;
  ReceivePane pane_;
  SendPage page_;
  std::vector<std::unique_ptr<Receive_Thread>> receivers_;
  std::unique_ptr<Send_Thread> sender_;
};

}  // namespace kestra::link
