#pragma once
// The file searches the Windows stand-in holds open, as far as its reset needs to reach them.

// Ends every open search; their handles are refused from then on.
void tyCloseAllSearches();
