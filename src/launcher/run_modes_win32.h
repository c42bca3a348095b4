// The run modes: what each role of the launcher does between start and end.
#pragma once

// Decides nothing new: runs the mode fixed at start, after the single-instance test.
void DoRunStubWin();
// The agent file starts its work copy "X_" + own name (hidden), with /TRANSIENTx= and /SleepX=.
void CreateAndRun_X_Exe(bool wasRunning);
// The agent file forwards /STOP=, /WM_MSG=, /TEST= to the running work copy.
void HandleParamOK(bool wasRunning);
// Copies the launcher into the work folder as "Y_" + own name and starts that copy, which reads
// the volumes from the launcher's disk: own path + ".001" when that file exists, else own path.
void RelaunchFromTemp();
