#pragma once
// The association framework's part in deep and wblock clones.

// Makes the framework take part in every cloning of the database library; once is enough.
void tyassocTakePartInDeepClones();
