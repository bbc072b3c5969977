// The fixed busy wait during which the network discharges.
#pragma once

// Runs the wait's 2,500 passes and returns the counter's final value, 5001.0.
double RunDischargeWait();
