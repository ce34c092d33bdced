// The render loop follows the rasterizer: renderer strings as drivers report them.
#include "app/AppStartup.h"

#include <gtest/gtest.h>

namespace {
struct RendererCase {
    const char* renderer;
    bool software;
};

TEST(RenderLoopTest, OnlyRasterizersThatDrawOnTheProcessorCountAsSoftware)
{
    const RendererCase cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        // GPUs, whose names may mention the compiler the driver uses.
        {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (AMD Radeon RX 6800)", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"", false},
    };
    for (const RendererCase& c : cases)
        EXPECT_EQ(AppStartup::isSoftwareRenderer(QByteArray(c.renderer)), c.software) << c.renderer;
}
} // namespace
