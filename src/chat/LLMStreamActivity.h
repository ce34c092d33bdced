#pragma once

// What a running stream reports besides its text.
enum class LLMStreamActivity {
    Connected, // the provider accepted the request and the stream is open; reported once, first
    Reasoning, // the model produced reasoning output (its text is not passed on)
    ToolCall,  // a piece of a tool call arrived
};
