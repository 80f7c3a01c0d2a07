// Runs axe-core's WCAG 2.1 A and AA rules on each page given, in one
// headless Chromium, at each width in light and dark (the reader's
// prefers-color-scheme emulated), and prints every violation.
//
// Usage: node axe_pages.mjs CHROMIUM PAGE...
// Exit status 0 when no page has a violation, 1 otherwise.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
const WIDTHS = [360, 1280];
const SCHEMES = ["light", "dark"];

const [browserPath, ...pages] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "of-stats-axe-"));
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push("--no-sandbox");

const browser = await puppeteer.launch({
  executablePath: browserPath, headless: true, args, pipe: true,
});
let violations = 0;
let runs = 0;
try {
  const tab = await browser.newPage();
  for (const page of pages) {
    for (const width of WIDTHS) {
      for (const scheme of SCHEMES) {
        await tab.setViewport({ width, height: 900 });
        await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
        await tab.goto(pathToFileURL(page).href, { waitUntil: "load" });
        await tab.evaluate(axeSource);
        const result = await tab.evaluate(
            (tags) => globalThis.axe.run(document, { runOnly: { type: "tag", values: tags } }),
            TAGS);
        runs += 1;
        for (const rule of result.violations) {
          violations += 1;
          console.log(`${path.basename(page)} at ${width} px, ` +
                      `${scheme}: ${rule.id} (${rule.impact}): ${rule.help}`);
          for (const node of rule.nodes.slice(0, 5)) {
            console.log(`  ${node.target.join(" ")}: ${node.failureSummary.replace(/\n/g, " ")}`);
          }
        }
      }
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`axe-core ${JSON.parse(fs.readFileSync(require.resolve("axe-core/package.json"))).version}: ` +
            `${pages.length} pages, ${runs} runs, ${violations} violations`);
process.exit(violations === 0 && runs > 0 ? 0 : 1);
