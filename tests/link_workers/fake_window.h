// The window's side of the workers' callbacks, kept in plain members: the
// receive pane's text, the two hex check boxes, Tb_Send's enabled history and
// the messages shown. Every callback notes whether it ran on the main thread;
// the workers must never touch the window from their own threads.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "link/workers.h"
#include "main_thread.h"

namespace kestra::link {

struct FakeWindow {
  explicit FakeWindow(MainThread& main) : main(main) {}

  ReceivePane Pane() {
    return {[this] {
              Note();
              return paneHex;
            },
            [this](const std::string& text) {
              Note();
              inserts.push_back(text);
              paneText += text;
            },
            {}};  // no paced display: batches go through insert
  }

  SendPage Page() {
    return {[this] {
              Note();
              return pageText;
            },
            [this] {
              Note();
              return pageHex;
            },
            [this](bool enabled) {
              Note();
              sendButton.push_back(enabled);
            },
            [this](SendProblem problem) {
              Note();
              reports.push_back(problem);
            }};
  }

  void Note() {
    if (!main.IsCurrent()) ++offMainThread;
  }

  MainThread& main;
  bool paneHex = false;
  std::string paneText;
  std::vector<std::string> inserts;
  std::string pageText;
  bool pageHex = false;
  std::vector<bool> sendButton;
  std::vector<SendProblem> reports;
  std::atomic<int> offMainThread{0};
};

}  // namespace kestra::link
