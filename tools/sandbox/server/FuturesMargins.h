#pragma once
// The margin each future of the sandbox's market holds, from the product
// master's data: the gateway books its fills against margin, not cash.
namespace sandbox {
class SandboxGateway;
class ScriptedMarket;

// Sets the initial and maintenance margin per contract of every future of
// the market (a main symbol takes its month contract's) on the gateway.
// The product data file's series are dated from today.
void setFuturesMargins(SandboxGateway& gateway, const ScriptedMarket& market);

} // namespace sandbox
