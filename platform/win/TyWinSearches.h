#pragma once
// The file searches and files the Windows stand-in holds open, as far as its reset needs to reach
// them.

// Ends every open search; their handles are refused from then on.
void tyCloseAllSearches();
// Closes every file CreateFileW opened; their handles are refused from then on.
void tyCloseAllFiles();
