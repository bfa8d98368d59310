// A file written under a temporary name and renamed when whole, so that a run that fails
// leaves what was there before: for the page's build (web/make_site.mjs) and the pictures.
import { renameSync, rmSync, writeFileSync } from "node:fs";

export function writeWhole(path, data) {
  const temporary = `${path}.${process.pid}.tmp`;
  try {
    writeFileSync(temporary, data);
    renameSync(temporary, path);
  } catch (e) {
    rmSync(temporary, { force: true });
    throw e;
  }
}
