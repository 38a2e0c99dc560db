// Vestrel's side of the task protocol: finding the Solver, submitting a check or solve task,
// and turning the Solver's messages into console output and into the common data that the
// result writer reads.
//
// The conversation: NEW_TASK with the input in the mapping "Lumavex Input File for Problem
// %lu"; READ_NOTIFICATION (the input mapping is then closed); for a check CHECKED_NOTIFICATION;
// for a solve any number of STATUS_INFO and TASK_RENAMED_NOTIFICATION, then
// OUTPUTREADY_NOTIFICATION (the output is read from its mapping and acknowledged with
// OUTPUT_READ) or TASK_REMOVED_NOTIFICATION.
#pragma once

#include "common/solver_lookup.h"
#include "common/task_records.h"
#include "common/task_times.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

bool RegisterVestrelWindowClass();
// Makes the hidden communication endpoint of the common data.
bool CreateCommWindow();

bool SubmitCheckTask(const std::string& taskName);
bool SubmitSolveTask(const std::string& taskName);

// One message of the Solver, as the communication endpoint received it.
void OnSolverMessage(uint64_t kind, std::span<const uint8_t> data);
void OnReadNotification(const CTaskReply& reply);
void OnCheckedNotification(const CTaskReply& reply);
void OnOutputReady(const CTaskReply& reply);
void OnTaskRemoved(const CTaskReply& reply);
void OnTaskRenamed(const CTaskReply& reply);
void OnStatusInfo(const CStatusReport& report);

// The text of a status report (the final times are common/task_times.h's).
std::string FormatStatusLine(const CStatusReport& report);

// Waits for the end of the conversation, handling the Solver's messages. Every `probe` the
// Solver is looked at: when its process or its endpoint has gone the wait ends with an error
// (a long solve may send nothing for hours, so silence alone ends nothing).
void RunConversationLoop(std::chrono::milliseconds probe = std::chrono::milliseconds(500));
