// The table of operand lines against the handlers themselves: each command
// runs with operand lines that would end the run if it ran them as
// commands, so reading fewer or more lines than the table says shows.
#include "lang/syntax/command_signatures.h"

#include "tests/support/program_run.h"

namespace kemt::testing {
namespace {

class CommandSignatureTest : public ProgramRun {};

TEST_F(CommandSignatureTest, EveryCommandReadsTheOperandLinesItsSignatureLists) {
  for (const KeywordEntry& entry : KEYWORDS) {
    const CommandSignature& signature = signatureOf(entry.id);
    // Commands that jump or skip go on elsewhere; their searches have tests of their own.
    if (signature.layout != OperandLayout::Fixed || signature.flow == CommandFlow::Goto ||
        signature.flow == CommandFlow::SkipToEndIf || signature.flow == CommandFlow::Stops) {
      continue;
    }
    const std::size_t count = signature.operandCount;
    // END reads as the number 0 and as a missing file; run as a command it ends the run.
    std::string program = std::string(entry.text) + "\r\n";
    for (std::size_t i = 0; i <= count; ++i) program += "END\r\n";
    program += "REPAIR\r\nEND\r\n";
    const SessionResult result = run(program);
    const std::size_t nextLine = slot(1).nextLine;
    const bool endedAfterOperands = result.reason == EndReason::End && nextLine == count + 2;
    // A command that fails or waits once it has its operands stops before the END after them.
    const bool stoppedAfterOperands = (result.reason == EndReason::Fatal || result.reason == EndReason::Idle) &&
                                      nextLine == count + 1;
    // DOREPAIR sends the program after its REPAIR line.
    const bool repaired = entry.id == CommandId::DoRepair && result.reason == EndReason::End &&
                          nextLine == count + 4;
    EXPECT_TRUE(endedAfterOperands || stoppedAfterOperands || repaired)
        << entry.text << " with " << count << " operand lines ended (" << int(result.reason)
        << ") with the next line " << nextLine;
  }
}

}  // namespace
}  // namespace kemt::testing
