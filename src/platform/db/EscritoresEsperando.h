#pragma once

// SQLite has one writer for the whole file. A routine that takes the write lock many times in a
// row (a Z in batches) lets this process's waiting writers in between: how many of its
// connections are now waiting to begin a write transaction.
namespace kuz::platform {

int escritoresEsperando();

} // namespace kuz::platform
