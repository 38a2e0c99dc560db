// ScanLB_AddItemWithNumber: adds a border/layer item of the scanning plan under a given number.
//
// ScanLB_AddItem numbers the first item of an empty kind 1, whatever number it is asked for:
// the scanning-plan editor relies on that when it starts a kind. A plan read from a file must
// keep the numbers it names (an editor that removed item 1 writes a plan whose first item is
// border 2), so the XML reader adds its items through this operation.
#pragma once

class CScanParams;

// As ScanLB_AddItem (the item (number, scanning) when it exists, else a new item appended
// with interval start = end = number), except that the new first item of an empty kind keeps
// the number. Returns the number; 0 on failure, with the error of ScanLB_AddItem or error 3
// for a number below 1.
int ScanLB_AddItemWithNumber(CScanParams* plan, int kind, int scanning, int number);
