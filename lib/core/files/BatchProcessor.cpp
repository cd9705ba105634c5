/*
 * Handles the script commands and holds the parser's methods that run script files. A batch
 * command passes from HandleCommand to ExecuteFile, which reads the whole file, and on to
 * ExecuteBatchData, which feeds each line back into the parser. Such a line may be another batch
 * command, so the nesting is counted.
 */
#include "core/files/BatchProcessor.h"

#include <string>
#include <vector>

#include "core/diagnostics/Output.h"
#include "core/files/AssetFile.h"

BatchProcessor::BatchProcessor(CommandParser& parser) : parser_(parser) {
    parser_.AddCommand("batch", kBatch, this);
    parser_.AddCommand("rem", kRem, this);
    parser_.AddCommand("cp_warn", kWarn, this);
    parser_.AddCommand("cp_nowarn", kNoWarn, this);
    parser_.AddCommand("timed", kTimed, this);
}

bool BatchProcessor::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kBatch:
            // The file name is the word at index 1, so two words are needed.
            if (args.size() < 2) {
                return false;
            }
            return parser_.ExecuteFile(args);
        case kRem: {
            std::string text;
            for (const std::string& word : args) {
                text += word;
                text += ' ';
            }
            // The remark is passed as an argument, so a percent sign in it is not read as a
            // format.
            Output::Trace(Output::Instance(), "%s\n", text.c_str());
            return true;
        }
        case kNoWarn:
            Output::Trace(Output::Instance(), "CommandParser warnings disabled.\n");
            parser_.SetWarnings(false);
            return true;
        case kWarn:
            Output::Trace(Output::Instance(), "CommandParser warnings enabled.\n");
            parser_.SetWarnings(true);
            return true;
        // Accepted without any effect.
        case kTimed:
            return true;
        default:
            return false;
    }
}

bool CommandParser::ExecuteBatchData(std::string_view data) {
    // Checked before the counter rises, so a refused file leaves it unchanged.
    if (batchDepth_ >= kMaxBatchDepth) {
        Output::Trace(Output::Instance(), "Batch files nested deeper than %d levels; not run.\n",
                      kMaxBatchDepth);
        return false;
    }
    ++batchDepth_;
    commandtext::ForEachScriptLine(
        data, kBatchLineSize - 1, [this](std::string_view line, bool cut) {
            // A line that is too long is reported, and the part that was kept still runs.
            if (cut) {
                Output::Trace(Output::Instance(), "Batch line longer than %zu characters cut.\n",
                              kBatchLineSize - 1);
            }
            // The line is text, never a format.
            ExecuteText(line);
        });
    --batchDepth_;
    // True means the lines were run, not that each command succeeded.
    return true;
}

bool CommandParser::ExecuteFile(const ArgList& tokens) {
    if (tokens.size() < 2) {
        return false;
    }
    std::vector<uint8_t> data = ReadBatchFile(tokens[1]);
    // A file without any bytes counts as a failure.
    if (data.empty()) {
        return false;
    }
    return ExecuteBatchData(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::vector<uint8_t> CommandParser::ReadBatchFile(const std::string& name) {
    AssetFile file(InternName(name.c_str()), false);
    // Moves the buffer out before the local file object is destroyed.
    return file.TakeBytes();
}
