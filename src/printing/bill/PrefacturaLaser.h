#pragma once

#include "platform/core/Result.h"
#include "printing/bill/PreticketLaser.h"

// The pre-invoice of an open table on the department's page printer: the page bill's set-up,
// numbering and blocks, with a caption block of bold captions in its header, a third document
// kind (the invitation), four columns of lines and its own payment and closing differences.
namespace kuz::printing::bill {

// The page bill's arguments; the pre-invoice dialog passes bSinNif false.
using LlamadaPrefacturaLaser = LlamadaPreticketLaser;

// Prints the table's pre-invoice. As the page bill: the lines are read, and in one
// transaction before anything is drawn the table is numbered (a delivery note takes a number
// only in a close; a table its dialog marked as an invitation keeps its invitation number)
// and exactly the rows read are marked pending. A table without lines begins no document. The
// no-print toggle drops the document; in a close the document is always dropped. A failure
// while drawing drops the document, writes one error row and is told; the number stays.
platform::Status ImprimePrefacturaLaser(LlamadaPrefacturaLaser &ll);

} // namespace kuz::printing::bill
