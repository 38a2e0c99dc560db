// The main function of a program on the toolkit: its application object made the toolkit's,
// the toolkit started on the display, the program's start (OnInit), its loop, its shut-down and
// the toolkit's clean-up.
//
//   int main(int argc, char** argv) {
//       auto* app = new CMyWxApp(argc, argv);
//       return RunWxProgram(app, argc, argv, "Indexelle", [app] { return app->Finish(); });
//   }
//
// Without a display: "<program> error: the display cannot be opened" on the error stream and
// exit code 1. `finish` runs after the loop, and after a start that OnInit refused, and gives
// the exit code; the toolkit's OnExit follows the loop.
#pragma once

#include <functional>

class wxApp;

int RunWxProgram(wxApp* app, int argc, char** argv, const char* program,
                 const std::function<int()>& finish);
