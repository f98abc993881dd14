#pragma once
// How the process asks its allocator for memory, set once at its start.

namespace orvane::base {

// Large blocks (a long /Dests dictionary written anew, a table of a long
// form's fields) are taken from the system on their own and given back
// when freed. Left to itself, the C library raises that size to the
// largest block yet freed, and every block below it is then taken from
// the shared heap, where what is freed stays with the process: a run
// whose peak comes late holds the room of the blocks it let go before.
void keep_large_blocks_apart();

}  // namespace orvane::base
